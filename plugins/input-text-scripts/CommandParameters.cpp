#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

const AnyCodable* parameter(const AnyCodableMap& data, std::string_view key) {
    auto found = data.find(std::string(key));
    return found == data.end() ? nullptr : &found->second;
}

std::optional<std::string> stringParameter(const AnyCodableMap& data, std::string_view key) {
    const AnyCodable* value = parameter(data, key);
    return value ? value->stringValue() : std::nullopt;
}

std::optional<double> numberParameter(const AnyCodableMap& data, std::string_view key) {
    const AnyCodable* value = parameter(data, key);
    if (!value) return std::nullopt;
    switch (value->kind()) {
        case AnyCodable::Kind::Int:
            return static_cast<double>(*value->intValue());
        case AnyCodable::Kind::Double:
        case AnyCodable::Kind::Bool:
            return value->doubleValue();
        default:
            return std::nullopt;
    }
}

std::optional<std::string> firstString(const AnyCodableMap& data,
                                       std::initializer_list<std::string_view> keys) {
    for (auto key : keys)
        if (auto text = stringParameter(data, key)) return text;
    return std::nullopt;
}

std::optional<bool> firstFlag(const AnyCodableMap& data,
                              std::initializer_list<std::string_view> keys) {
    for (auto key : keys)
        if (const AnyCodable* value = parameter(data, key))
            if (auto flag = value->boolValue()) return flag;
    return std::nullopt;
}

std::optional<std::int64_t> firstInteger(const AnyCodableMap& data,
                                         std::initializer_list<std::string_view> keys) {
    for (auto key : keys)
        if (const AnyCodable* value = parameter(data, key))
            if (auto number = value->intValue()) return number;
    return std::nullopt;
}

std::int64_t commandNumber(const AnyCodableMap& data) {
    const auto number = firstInteger(data, {"actionType", "Action"}).value_or(1);
    return number == 0 ? 1 : number;
}

}  // namespace qivra::plugins
