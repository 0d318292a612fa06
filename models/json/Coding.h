#pragma once

// The rules every record of the data model follows in JSON: required keys,
// optional keys whose absence or null means the default, absent fields left
// out, enumerations stored by raw value or as a one-key case object with the
// payload under "_0", strict numbers, Base64 bytes. A failure anywhere raises
// a DecodingError whose path names where it happened.

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/json/Base64.h"
#include "models/json/CodingError.h"

namespace qivra {

using Json = nlohmann::json;

namespace coding {

// Parses JSON text from outside. Syntax errors, invalid UTF-8 and nesting
// deeper than `maxDepth` arrays and objects raise a DecodingError, so a
// hostile file cannot exhaust the stack of the recursive readers.
inline constexpr int maxNestingDepth = 256;
Json parseJson(std::string_view text, int maxDepth = maxNestingDepth);

// The document's name for the JSON kind of `value`, for messages.
std::string_view kindName(const Json& value);
[[noreturn]] void typeMismatch(std::string_view expected, const Json& found);
// The same failure where the found value's kind is known by name only.
[[noreturn]] void kindMismatch(std::string_view expected, std::string_view foundKind);
[[noreturn]] void numberOutOfRange(const Json& found, std::string_view type);
void expectObject(const Json& value);

// --- reading single values -------------------------------------------------

void decode(const Json& value, bool& out);
void decode(const Json& value, std::string& out);
void decode(const Json& value, double& out);
void decode(const Json& value, float& out);
void decode(const Json& value, Bytes& out);

// Whole numbers in T's range; a number written with a fraction counts only
// when its value is whole.
template <std::integral T>
requires(!std::same_as<T, bool>) void decode(const Json& value, T& out) {
    using Limits = std::numeric_limits<T>;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(Limits::max())) numberOutOfRange(value, "integer");
        out = static_cast<T>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < static_cast<std::int64_t>(Limits::min()) ||
            (number > 0 &&
             static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(Limits::max())))
            numberOutOfRange(value, "integer");
        out = static_cast<T>(number);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bounds are powers of two, so the comparisons are exact.
        const double low = static_cast<double>(Limits::min());
        const double high = static_cast<double>(Limits::max()) + 1.0;
        if (!(number >= low && number < high) ||
            static_cast<double>(static_cast<T>(number)) != number)
            numberOutOfRange(value, "integer");
        out = static_cast<T>(number);
    } else {
        typeMismatch("integer", value);
    }
}

template <class T>
void decode(const Json& value, std::vector<T>& out);
template <class T>
void decode(const Json& value, std::map<std::string, T>& out);

// Records: their own from_json.
template <class T>
void decode(const Json& value, T& out) {
    from_json(value, out);
}

// Reads `value` as T; a failure is reported as lying under `component`.
template <class T>
T decodeAt(const Json& value, std::string_view component) {
    try {
        T out{};
        decode(value, out);
        return out;
    } catch (const DecodingError& error) {
        throw error.within(component);
    } catch (const nlohmann::json::exception& error) {
        throw DecodingError(std::string(component), error.what());
    }
}

// "[3]": how an array position shows in an error's path.
std::string indexComponent(std::size_t index);

template <class T>
void decode(const Json& value, std::vector<T>& out) {
    if (!value.is_array()) typeMismatch("array", value);
    out.clear();
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        out.push_back(decodeAt<T>(value[i], indexComponent(i)));
}

template <class T>
void decode(const Json& value, std::map<std::string, T>& out) {
    if (!value.is_object()) typeMismatch("dictionary", value);
    out.clear();
    for (const auto& [key, member] : value.items())
        out.emplace(key, decodeAt<T>(member, key));
}

// Reads a whole value (a document, a record given on its own).
template <class T>
T decodeValue(const Json& value) {
    return decodeAt<T>(value, "");
}

// --- reading record keys -----------------------------------------------------

// The member `key` of `object`, or nullptr when missing or null.
const Json* member(const Json& object, std::string_view key);

// The failure of a required key that is missing or null.
[[noreturn]] void missingKey(std::string_view key);

// A key the record cannot do without: missing or null fails.
template <class T>
T required(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (value == nullptr) missingKey(key);
    return decodeAt<T>(*value, key);
}

// A key with a default: missing or null gives `fallback`.
template <class T>
T withDefault(const Json& object, std::string_view key, T fallback) {
    const Json* value = member(object, key);
    return value == nullptr ? std::move(fallback) : decodeAt<T>(*value, key);
}

// A field that may be absent: missing or null gives nothing.
template <class T>
std::optional<T> ifPresent(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (value == nullptr) return std::nullopt;
    return decodeAt<T>(*value, key);
}

// --- writing -------------------------------------------------------------------

inline Json encode(bool value) {
    return value;
}
inline Json encode(const std::string& value) {
    return value;
}
inline Json encode(const char* value) {
    return std::string(value);
}
// Fails for NaN and infinity, which JSON text cannot hold.
Json encode(double value);
// Written as the shortest text that reads back as the same float (0.1).
Json encode(float value);
Json encode(const Bytes& value);

template <std::integral T>
requires(!std::same_as<T, bool>) Json encode(const T& value) {
    return value;
}

template <class T>
Json encode(const std::vector<T>& values);
template <class T>
Json encode(const std::map<std::string, T>& values);

template <class T>
Json encode(const T& record) {
    Json out;
    to_json(out, record);
    return out;
}

// Any list of values, as an array.
template <class List>
Json encodeList(const List& values) {
    Json out = Json::array();
    for (const auto& value : values)
        out.push_back(encode(value));
    return out;
}

template <class T>
Json encode(const std::vector<T>& values) {
    return encodeList(values);
}

template <class T>
Json encode(const std::map<std::string, T>& values) {
    Json out = Json::object();
    for (const auto& [key, value] : values)
        out[key] = encode(value);
    return out;
}

template <class T>
void put(Json& object, std::string_view key, const T& value) {
    object[std::string(key)] = encode(value);
}

// An absent field has no key at all, never null.
template <class T>
void putIfPresent(Json& object, std::string_view key, const std::optional<T>& value) {
    if (value) put(object, key, *value);
}

// --- enumerations stored by raw value ------------------------------------------

template <class E, class Raw>
struct RawCase {
    E value;
    Raw raw;
};

[[noreturn]] void invalidRawValue(std::string_view typeName, const Json& raw);

template <class E, class Raw, std::size_t N, class Key>
std::optional<E> caseForRaw(const Key& raw, const std::array<RawCase<E, Raw>, N>& cases) {
    for (const auto& entry : cases)
        if (entry.raw == raw) return entry.value;
    return std::nullopt;
}

template <class E, class Raw, std::size_t N>
E decodeRaw(const Json& value, const std::array<RawCase<E, Raw>, N>& cases,
            std::string_view typeName) {
    using Stored = std::conditional_t<std::is_integral_v<Raw>, std::int64_t, std::string>;
    Stored raw{};
    decode(value, raw);
    const auto found = caseForRaw(raw, cases);
    if (!found) invalidRawValue(typeName, value);
    return *found;
}

template <class E, class Raw, std::size_t N>
Raw rawValue(E value, const std::array<RawCase<E, Raw>, N>& cases) {
    for (const auto& entry : cases)
        if (entry.value == value) return entry.raw;
    return cases.front().raw;  // unreachable for a value built from the table
}

// An enumeration gets its JSON form and raw conversions from one table:
//   template <> struct coding::RawCoding<E> {
//       static constexpr std::string_view typeName = "E";
//       static constexpr std::array<coding::RawCase<E, int>, N> cases{...};
//   };
template <class E>
struct RawCoding;

template <class E>
concept RawCoded = requires {
    RawCoding<E>::cases;
    RawCoding<E>::typeName;
};

// The case whose raw value is `raw`, or nothing.
template <RawCoded E, class Key>
std::optional<E> fromRaw(const Key& raw) {
    return caseForRaw(raw, RawCoding<E>::cases);
}

template <RawCoded E>
auto toRaw(E value) {
    return rawValue(value, RawCoding<E>::cases);
}

// Every case, in declaration order.
template <RawCoded E>
auto allCases() {
    std::array<E, RawCoding<E>::cases.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = RawCoding<E>::cases[i].value;
    return out;
}

// --- enumerations with payloads -------------------------------------------------

// The single key of `object` that names one of `cases`; anything but exactly
// one fails with "Invalid number of keys found, expected one.".
std::string_view payloadCase(const Json& object, std::span<const std::string_view> cases);
inline std::string_view payloadCase(const Json& object,
                                    std::initializer_list<std::string_view> cases) {
    return payloadCase(object, std::span(cases.begin(), cases.size()));
}

// The payload ("_0", required) of case `name`, whose value must be an object.
template <class T>
T payload(const Json& object, std::string_view name) {
    const Json& caseObject = object.at(std::string(name));
    try {
        expectObject(caseObject);
        return required<T>(caseObject, "_0");
    } catch (const DecodingError& error) {
        throw error.within(name);
    }
}

// A case without payload: {"name": {}}. The case object must still be one.
void expectPayloadless(const Json& object, std::string_view name);

}  // namespace coding

// JSON of every table-coded enumeration: its raw value.
template <coding::RawCoded E>
void to_json(Json& out, E value) {
    const auto raw = coding::toRaw(value);
    if constexpr (std::is_integral_v<decltype(raw)>)
        out = raw;
    else
        out = std::string(raw);
}

template <coding::RawCoded E>
void from_json(const Json& in, E& value) {
    value = coding::decodeRaw(in, coding::RawCoding<E>::cases, coding::RawCoding<E>::typeName);
}

}  // namespace qivra
