#include "editor/action-editors/MouseMovements.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "plugins/apps-windows-ui/mouse/MousePlugin.h"

namespace qivra::editor {

namespace {

using plugins::MousePlugin;

constexpr std::array<const char*, 4> cornerNames{"TL", "TR", "BR", "BL"};
constexpr double newMovementPause = 0.2;

bool isScroll(std::int64_t type) {
    return type == 11 || type == 12;
}

// An int, a double or a bool as a number; anything else is absent.
double number(const ActionData& data, const char* key) {
    const auto found = data.find(key);
    if (found == data.end()) return 0;
    switch (found->second.kind()) {
        case AnyCodable::Kind::Int:
        case AnyCodable::Kind::Double:
        case AnyCodable::Kind::Bool:
            return found->second.doubleValue().value_or(0);
        default:
            return 0;
    }
}

AnyCodable stored(const MouseMovement& movement) {
    return AnyCodable::Dictionary{{"moveType", movement.moveType},
                                  {"x", movement.x},
                                  {"y", movement.y},
                                  {"origin", movement.origin},
                                  {"pauseAfter", movement.pauseAfter}};
}

}  // namespace

MouseMovement MouseMovements::made(std::int64_t type, double x, double y, std::string origin,
                                   double pause) {
    return {++lastID_, type, x, y, std::move(origin), pause};
}

std::optional<MouseMovement> MouseMovements::parseMovement(const AnyCodable& value) {
    const auto read = MousePlugin::movement(value);
    if (!read) return std::nullopt;
    const auto& entries = *value.dictionaryIf();
    std::string origin;
    const auto name = entries.find("origin");
    if (name != entries.end() && name->second.kind() == AnyCodable::Kind::String) {
        origin = *name->second.stringValue();
    } else {
        const auto found = entries.find("Origin");
        const auto corner = found == entries.end() ? 0 : found->second.intValue().value_or(0);
        origin = cornerNames[static_cast<std::size_t>(std::clamp<std::int64_t>(corner, 0, 3))];
    }
    // The command scrolls by "Wheel" when it holds one: that is the amount.
    const double x =
        isScroll(read->type) && read->wheel ? static_cast<double>(*read->wheel) : read->x;
    return made(read->type, x, read->y, std::move(origin), read->pause);
}

void MouseMovements::saveMovements() {
    AnyCodable::Array list;
    for (const auto& movement : movements_)
        list.push_back(stored(movement));
    writeEntry(data_, "movements", std::move(list));

    if (!movements_.empty()) {
        const auto& first = movements_.front();
        writeEntry(data_, "moveType", first.moveType);
        writeEntry(data_, "x", first.x);
        writeEntry(data_, "y", first.y);
        writeEntry(data_, "pauseAfter", first.pauseAfter);
        writeEntry(data_, "Origin", MousePlugin::originID(first.origin, 0));
    }
    const auto system = MousePlugin::resolvedCoordSystem(data_.get());
    auto map = data_.get();
    map["coordSystem"] = system;
    map["actionType"] = system;
    data_.set(std::move(map));
}

bool MouseMovements::loadMovements(const ActionData& data) {
    const auto* list = MousePlugin::storedMovements(data);
    if (!list) {
        const auto current = data.find("movements");
        if (current != data.end()) list = current->second.arrayIf();
    }
    if (list) {
        movements_.clear();
        for (const auto& element : *list)
            if (auto movement = parseMovement(element)) movements_.push_back(std::move(*movement));
    }
    if (!movements_.empty()) return false;

    const auto type = data.find("moveType");
    const auto code = type == data.end() ? std::nullopt : type->second.intValue();
    if (!code) return false;
    movements_.push_back(
        made(*code, number(data, "x"), number(data, "y"), "TL", number(data, "pauseAfter")));
    saveMovements();
    return true;
}

bool MouseMovements::applyLegacySubAction(const ActionData& data) {
    if (!movements_.empty()) return false;
    const auto found = data.find("subAction");
    if (found == data.end()) return false;
    const auto name = found->second.stringValue();
    if (!name || found->second.kind() != AnyCodable::Kind::String) return false;
    static const std::pair<const char*, std::int64_t> names[] = {
        {"click", 0}, {"move", 5}, {"drag", 6}, {"scroll", 12}};
    for (const auto& [older, type] : names)
        if (*name == older) {
            addMovement(type);
            return true;
        }
    return false;
}

void MouseMovements::normalizeCommand() {
    // Read once (a list can be long); again only after a write.
    auto data = data_.get();
    if (loadMovements(data) || applyLegacySubAction(data)) data = data_.get();
    const auto system = MousePlugin::resolvedCoordSystem(data);
    const auto current = data.find("coordSystem");
    if (current != data.end() && current->second.intValue() == system) return;
    data["coordSystem"] = system;
    data["actionType"] = system;
    const auto subAction = data.find("subAction");
    const bool replaceName =
        subAction == data.end() || (subAction->second.kind() == AnyCodable::Kind::String &&
                                    (subAction->second.stringValue() == "screen" ||
                                     subAction->second.stringValue() == "window" ||
                                     subAction->second.stringValue() == "focus"));
    if (replaceName) data["subAction"] = system == 2 ? "window" : system == 3 ? "focus" : "screen";
    data_.set(std::move(data));
}

void MouseMovements::addMovement(std::int64_t type) {
    movements_.push_back(made(type, 0, 0, "TL", newMovementPause));
    selected_ = movements_.size() - 1;
    saveMovements();
}

void MouseMovements::deleteSelectedMovement() {
    if (!selected_ || *selected_ >= movements_.size()) return;
    movements_.erase(movements_.begin() + static_cast<std::ptrdiff_t>(*selected_));
    selected_.reset();
    saveMovements();
}

bool MouseMovements::replaceMovement(std::size_t index, const MouseMovement& movement) {
    if (index >= movements_.size()) return false;
    const auto id = movements_[index].id;
    movements_[index] = movement;
    movements_[index].id = id;
    saveMovements();
    return true;
}

}  // namespace qivra::editor
