#include "plugins/apps-windows-ui/mouse/MousePlugin.h"

#include <algorithm>
#include <cctype>

#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

std::optional<std::int64_t> inRange(std::optional<std::int64_t> value) {
    if (value && *value >= 1 && *value <= 3) return value;
    return std::nullopt;
}

std::optional<std::int64_t> integer(const AnyCodableMap& data, std::string_view key) {
    const auto* value = parameter(data, key);
    return value ? value->intValue() : std::nullopt;
}

}  // namespace

std::int64_t MousePlugin::resolvedCoordSystem(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction")) {
        if (*name == "screen") return 1;
        if (*name == "window" || *name == "mainWindow") return 2;
        if (*name == "focus" || *name == "focusedWindow") return 3;
    }
    if (const auto system = inRange(integer(data, "coordSystem"))) return *system;
    if (const auto system = inRange(integer(data, "Action"))) return *system;
    if (data.contains("movements") || data.contains("Movements") || data.contains("Movement"))
        if (const auto system = inRange(integer(data, "actionType"))) return *system;
    return 1;
}

std::int64_t MousePlugin::originID(const std::string& name, std::int64_t fallback) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "TL" || upper == "TOPLEFT" || upper == "TOP/LEFT") return 0;
    if (upper == "TR" || upper == "TOPRIGHT" || upper == "TOP/RIGHT") return 1;
    if (upper == "BR" || upper == "BOTTOMRIGHT" || upper == "BOTTOM/RIGHT") return 2;
    if (upper == "BL" || upper == "BOTTOMLEFT" || upper == "BOTTOM/LEFT") return 3;
    return fallback;
}

std::int64_t MousePlugin::editorType(std::int64_t olderType) {
    switch (olderType) {
        case 3:
            return 5;
        case 4:
            return 3;
        case 5:
            return 4;
        case 7:
            return 11;
        case 8:
            return 9;
        case 9:
            return 12;
        case 10:
            return 7;
        case 11:
            return 8;
        case 12:
            return 13;
        case 13:
            return 14;
        case 14:
            return 10;
        default:
            return olderType;
    }
}

bool MousePlugin::isOlderMovement(const AnyCodableMap& movement) {
    return movement.contains("Type") || movement.contains("XValue");
}

std::optional<MousePlugin::Movement> MousePlugin::movement(const AnyCodable& value) {
    const auto* storage = value.dictionaryIf();
    if (!storage || storage->empty()) return std::nullopt;
    const auto& entries = *storage;
    auto type = integer(entries, "moveType");
    if (!type) type = integer(entries, "Type");
    if (!type) return std::nullopt;

    Movement result;
    result.type = isOlderMovement(entries) ? editorType(*type) : *type;
    auto coordinate = [&](std::string_view key, std::string_view olderKey) {
        if (const auto value = numberParameter(entries, key)) return *value;
        return static_cast<double>(integer(entries, olderKey).value_or(0));
    };
    result.x = coordinate("x", "XValue");
    result.y = coordinate("y", "YValue");
    const auto fallbackCorner = integer(entries, "Origin").value_or(0);
    const auto cornerName = stringParameter(entries, "origin");
    result.corner = cornerName ? originID(*cornerName, fallbackCorner) : fallbackCorner;
    result.wheel = integer(entries, "Wheel");
    if (!result.wheel) result.wheel = integer(entries, "wheel");
    if (auto pause = numberParameter(entries, "pauseAfter"))
        result.pause = *pause;
    else if (auto older = numberParameter(entries, "Pause"))
        result.pause = *older;
    return result;
}

const AnyCodable::Array* MousePlugin::storedMovements(const AnyCodableMap& data) {
    auto list = [&](std::string_view key) -> const AnyCodable::Array* {
        const auto* value = parameter(data, key);
        return value ? value->arrayIf() : nullptr;
    };
    for (const std::string_view key : {"movements", "Movements"})
        if (const auto* found = list(key); found && !found->empty()) return found;
    return list("Movement");
}

}  // namespace qivra::plugins
