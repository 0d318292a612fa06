#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "models/PlainValue.h"
#include "models/json/Fields.h"

namespace qivra {

// A dynamic, JSON-shaped value: command, trigger and rule parameters are maps
// of these. The kinds keep this order; it is part of the hash.
class AnyCodable {
public:
    enum class Kind { String, Int, Double, Bool, Data, Array, Dictionary, Null };
    struct Null {
        friend bool operator==(Null, Null) = default;
    };
    using Array = std::vector<AnyCodable>;
    using Dictionary = std::map<std::string, AnyCodable>;
    using Storage =
        std::variant<std::string, std::int64_t, double, bool, Bytes, Array, Dictionary, Null>;

    AnyCodable() : storage_(Null{}) {}
    AnyCodable(std::nullptr_t) : storage_(Null{}) {}
    AnyCodable(std::string value) : storage_(std::move(value)) {}
    AnyCodable(const char* value) : storage_(std::string(value)) {}
    AnyCodable(bool value) : storage_(value) {}
    AnyCodable(double value) : storage_(value) {}
    AnyCodable(Bytes value) : storage_(std::move(value)) {}
    AnyCodable(Array value) : storage_(std::move(value)) {}
    AnyCodable(Dictionary value) : storage_(std::move(value)) {}
    // Any integer that fits in a signed 64-bit one.
    template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < 8)) AnyCodable(T value)
        : storage_(static_cast<std::int64_t>(value)) {}

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    const Storage& storage() const { return storage_; }

    // Views: the value, or nothing when the kind does not give one.
    std::optional<std::string> stringValue() const;
    std::optional<std::int64_t> intValue() const;
    std::optional<double> doubleValue() const;
    std::optional<bool> boolValue() const;
    std::optional<Bytes> dataValue() const;
    std::optional<Array> arrayValue() const;
    std::optional<Dictionary> dictionaryValue() const;

    static AnyCodable from(const PlainValue& value);
    PlainValue toAny() const;

    // Same kind and equal payloads; int 1, double 1.0 and true all differ.
    friend bool operator==(const AnyCodable& a, const AnyCodable& b);

private:
    Storage storage_;
};

using AnyCodableMap = std::map<std::string, AnyCodable>;

// Written as a bare JSON value; data as Base64 text. NaN and infinity fail.
void to_json(Json& out, const AnyCodable& value);
// The same value written straight into a document's text.
void writeText(coding::DocumentWriter& writer, const AnyCodable& value);
// Read as null, integer, bool, double, text, array, object in that order.
void from_json(const Json& in, AnyCodable& value);
// The same reading straight from a document's text.
void readText(coding::JsonReader& reader, AnyCodable& value);

}  // namespace qivra

template <>
struct std::hash<qivra::AnyCodable> {
    std::size_t operator()(const qivra::AnyCodable& value) const noexcept;
};
