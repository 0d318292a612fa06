#include "engine/sharing/LegacyValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace qivra::legacy {

namespace {

// 2^63 as a double: the first value above the signed 64-bit range.
constexpr double twoTo63 = 9223372036854775808.0;

std::optional<double> realOf(const PlainValue& value) {
    if (const auto* real = std::get_if<double>(&value.value)) return *real;
    return std::nullopt;
}

bool allFinite(const PlainValue& value) {
    if (const auto* real = std::get_if<double>(&value.value)) return std::isfinite(*real);
    if (const auto* array = std::get_if<PlainValue::Array>(&value.value))
        return std::all_of(array->begin(), array->end(), allFinite);
    if (const auto* map = std::get_if<PlainValue::Map>(&value.value))
        return std::all_of(map->begin(), map->end(),
                           [](const auto& entry) { return allFinite(entry.second); });
    return true;
}

PlainValue finiteOnly(const PlainValue& value) {
    return std::visit(
        [](const auto& v) -> PlainValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                if (!std::isfinite(v)) return {PlainValue::Null{}};
                return {v};
            } else if constexpr (std::is_same_v<T, PlainValue::Array>) {
                PlainValue::Array out;
                out.reserve(v.size());
                for (const auto& element : v)
                    out.push_back(finiteOnly(element));
                return {std::move(out)};
            } else if constexpr (std::is_same_v<T, PlainValue::Map>) {
                PlainValue::Map out;
                for (const auto& [key, element] : v)
                    out.emplace(key, finiteOnly(element));
                return {std::move(out)};
            } else {
                return {v};
            }
        },
        value.value);
}

}  // namespace

const PlainValue* member(const Record& record, std::string_view key) {
    const auto found = record.find(std::string(key));
    return found == record.end() ? nullptr : &found->second;
}

std::optional<std::uint32_t> identifierValue(const PlainValue& value) {
    if (const auto* boolean = std::get_if<bool>(&value.value)) return *boolean ? 1u : 0u;
    if (const auto* number = std::get_if<std::int64_t>(&value.value)) {
        if (*number < 0 || *number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        return static_cast<std::uint32_t>(*number);
    }
    if (const auto real = realOf(value)) {
        if (!std::isfinite(*real) || std::trunc(*real) != *real || *real < 0 ||
            *real > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        return static_cast<std::uint32_t>(*real);
    }
    return std::nullopt;
}

std::optional<std::int64_t> integerValue(const PlainValue& value) {
    if (const auto* boolean = std::get_if<bool>(&value.value)) return *boolean ? 1 : 0;
    if (const auto* number = std::get_if<std::int64_t>(&value.value)) return *number;
    if (const auto real = realOf(value)) {
        // Whole part, as the earlier product read it; only within range.
        if (!std::isfinite(*real) || *real < -twoTo63 || *real >= twoTo63) return std::nullopt;
        return static_cast<std::int64_t>(std::trunc(*real));
    }
    return std::nullopt;
}

std::optional<EntityID> identifier(const Record& record, std::string_view key) {
    const PlainValue* value = member(record, key);
    if (value == nullptr) return std::nullopt;
    const auto raw = identifierValue(*value);
    return raw ? std::optional<EntityID>(EntityID(*raw)) : std::nullopt;
}

std::optional<std::int64_t> integer(const Record& record, std::string_view key) {
    const PlainValue* value = member(record, key);
    return value ? integerValue(*value) : std::nullopt;
}

std::optional<bool> flag(const Record& record, std::string_view key) {
    const PlainValue* value = member(record, key);
    if (value == nullptr) return std::nullopt;
    if (const auto* boolean = std::get_if<bool>(&value->value)) return *boolean;
    if (const auto* number = std::get_if<std::int64_t>(&value->value)) return *number != 0;
    if (const auto real = realOf(*value)) {
        if (std::isnan(*real)) return std::nullopt;
        return *real != 0;
    }
    return std::nullopt;
}

std::optional<float> decimal(const Record& record, std::string_view key) {
    const PlainValue* value = member(record, key);
    if (value == nullptr) return std::nullopt;
    double number = 0;
    if (const auto* boolean = std::get_if<bool>(&value->value))
        number = *boolean ? 1 : 0;
    else if (const auto* integral = std::get_if<std::int64_t>(&value->value))
        number = static_cast<double>(*integral);
    else if (const auto real = realOf(*value))
        number = *real;
    else
        return std::nullopt;
    const auto single = static_cast<float>(number);
    if (!std::isfinite(number) || !std::isfinite(single)) return std::nullopt;
    return single;
}

std::optional<std::string> text(const Record& record, std::string_view key) {
    const PlainValue* value = member(record, key);
    if (value == nullptr) return std::nullopt;
    if (const auto* string = std::get_if<std::string>(&value->value)) return *string;
    return std::nullopt;
}

std::optional<Bytes> bytes(const Record& record, std::string_view key) {
    const PlainValue* value = member(record, key);
    if (value == nullptr) return std::nullopt;
    if (const auto* data = std::get_if<Bytes>(&value->value)) return *data;
    return std::nullopt;
}

const Record* dictionary(const Record& record, std::string_view key) {
    const PlainValue* value = member(record, key);
    return value ? std::get_if<Record>(&value->value) : nullptr;
}

std::optional<std::vector<const Record*>> recordList(const PlainValue* value) {
    if (value == nullptr) return std::nullopt;
    const auto* array = std::get_if<PlainValue::Array>(&value->value);
    if (array == nullptr) return std::nullopt;
    std::vector<const Record*> out;
    out.reserve(array->size());
    for (const auto& element : *array) {
        const auto* dictionary = std::get_if<Record>(&element.value);
        if (dictionary == nullptr) return std::nullopt;
        out.push_back(dictionary);
    }
    return out;
}

std::optional<std::vector<const Record*>> recordList(const Record& record, std::string_view key) {
    return recordList(member(record, key));
}

std::optional<std::vector<std::int64_t>> integerList(const Record& record, std::string_view key) {
    const PlainValue* value = member(record, key);
    if (value == nullptr) return std::nullopt;
    const auto* array = std::get_if<PlainValue::Array>(&value->value);
    if (array == nullptr) return std::nullopt;
    std::vector<std::int64_t> out;
    out.reserve(array->size());
    for (const auto& element : *array) {
        const auto number = integerValue(element);
        if (!number) return std::nullopt;
        out.push_back(*number);
    }
    return out;
}

AnyCodable anyValue(const PlainValue& value) {
    // Copied only in the rare case that needs it.
    return allFinite(value) ? AnyCodable::from(value) : AnyCodable::from(finiteOnly(value));
}

AnyCodableMap anyValues(const Record& record) {
    AnyCodableMap out;
    for (const auto& [key, value] : record)
        out.emplace(key, anyValue(value));
    return out;
}

}  // namespace qivra::legacy
