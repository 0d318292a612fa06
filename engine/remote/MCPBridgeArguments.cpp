#include "engine/remote/MCPBridgeArguments.h"

#include <cmath>
#include <limits>

namespace qivra::remote::bridge {

namespace {

const nlohmann::json* member(const nlohmann::json& arguments, std::string_view key) {
    if (!arguments.is_object()) return nullptr;
    const auto found = arguments.find(key);
    return found == arguments.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::int64_t> integerArgument(const nlohmann::json& arguments, std::string_view key) {
    const auto* value = member(arguments, key);
    if (value == nullptr) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // -2^63 is representable; 2^63 is the first value past the range.
        if (!std::isfinite(number) || number != std::trunc(number) ||
            number < -9223372036854775808.0 || number >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

std::optional<std::string> textArgument(const nlohmann::json& arguments, std::string_view key) {
    const auto* value = member(arguments, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

const nlohmann::json* dictionaryArgument(const nlohmann::json& arguments, std::string_view key) {
    const auto* value = member(arguments, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

std::optional<EntityID> identifier(std::int64_t value) {
    if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return EntityID(static_cast<std::uint32_t>(value));
}

nlohmann::json refusal(std::string message) {
    return {{"error", std::move(message)}};
}

nlohmann::json countedList(const char* key, nlohmann::json items) {
    const auto count = static_cast<std::int64_t>(items.size());
    return {{key, std::move(items)}, {"count", count}};
}

}  // namespace qivra::remote::bridge
