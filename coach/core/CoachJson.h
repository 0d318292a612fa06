#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/random/Uuid.h"
#include "platform/time/Clock.h"
#include "platform/time/ReferenceDate.h"

namespace tovira {

using qivra::platform::Uuid;

// Strict reading of the coach's JSON: a missing required key, a value of the
// wrong JSON type or an unknown enumeration name fails the whole record, as
// the stored files expect. (nlohmann alone would, for instance, read `true`
// as the number 1.)
class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

template <class T>
T decodeValue(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw DecodingError("expected a string");
        return value.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw DecodingError("expected a boolean");
        return value.get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) throw DecodingError("expected a number");
        return value.get<T>();
    } else if constexpr (std::is_integral_v<T>) {
        // Integral floats (4096.0) read as integers; nothing is truncated
        // or wrapped.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <=
                static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return static_cast<T>(value.get<std::uint64_t>());
            }
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                number <= static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                return static_cast<T>(number);
            }
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            if (std::trunc(number) == number &&
                number >= static_cast<double>(std::numeric_limits<T>::min()) &&
                number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
                return static_cast<T>(number);
            }
        }
        throw DecodingError("expected an integer in range");
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) throw DecodingError("expected an array");
        T out;
        out.reserve(value.size());
        for (const auto& element : value) {
            out.push_back(decodeValue<typename T::value_type>(element));
        }
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object()) throw DecodingError("expected an object");
        T out;
        for (const auto& [key, element] : value.items()) {
            out.emplace(key, decodeValue<typename T::mapped_type>(element));
        }
        return out;
    } else if constexpr (std::is_same_v<T, qivra::platform::Uuid>) {
        auto parsed = qivra::platform::Uuid::fromString(decodeValue<std::string>(value));
        if (!parsed) throw DecodingError("not a UUID");
        return *parsed;
    } else {
        T out{};
        from_json(value, out);  // the record's own strict reader
        return out;
    }
}

inline const nlohmann::json& requireObject(const nlohmann::json& value) {
    if (!value.is_object()) throw DecodingError("expected an object");
    return value;
}

// A required key.
template <class T>
T decodeField(const nlohmann::json& object, std::string_view key) {
    const auto found = requireObject(object).find(key);
    if (found == object.end()) throw DecodingError("missing key \"" + std::string(key) + "\"");
    try {
        return decodeValue<T>(*found);
    } catch (const DecodingError& error) {
        throw DecodingError("\"" + std::string(key) + "\": " + error.what());
    }
}

// An optional key: absent or null reads as nullopt.
template <class T>
std::optional<T> decodeOptionalField(const nlohmann::json& object, std::string_view key) {
    const auto found = requireObject(object).find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return decodeField<T>(object, key);
}

// Writes `key` only when `value` holds something.
template <class T>
void encodeOptionalField(nlohmann::json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = *value;
}

// Dates are seconds, with fraction, since 2001-01-01 00:00:00 UTC.
using qivra::platform::dateFromReferenceSeconds;
using qivra::platform::secondsSinceReferenceDate;
qivra::platform::TimePoint decodeDateField(const nlohmann::json& object, std::string_view key);

// Enumerations coded as their raw values. `Table` lists {case, raw value}.
template <class Enum, std::size_t N>
std::string_view rawValueOf(Enum value, const std::pair<Enum, std::string_view> (&table)[N]) {
    for (const auto& [item, raw] : table) {
        if (item == value) return raw;
    }
    return {};
}

template <class Enum, std::size_t N>
std::optional<Enum> enumFromRaw(std::string_view raw,
                                const std::pair<Enum, std::string_view> (&table)[N]) {
    for (const auto& [item, text] : table) {
        if (text == raw) return item;
    }
    return std::nullopt;
}

template <class Enum, std::size_t N>
Enum decodeEnum(const nlohmann::json& value, const std::pair<Enum, std::string_view> (&table)[N]) {
    const auto raw = decodeValue<std::string>(value);
    if (auto found = enumFromRaw(raw, table)) return *found;
    throw DecodingError("unknown value \"" + raw + "\"");
}

}  // namespace tovira
