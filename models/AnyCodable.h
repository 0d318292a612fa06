#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/PlainValue.h"
#include "models/json/Fields.h"

namespace qivra {

// A dynamic, JSON-shaped value: command, trigger and rule parameters are maps
// of these. The kinds keep this order; it is part of the hash.
//
// A value is 16 bytes: numbers and flags inline, text, data, arrays and
// dictionaries in an immutable block that copies share (its count is atomic,
// so a store snapshot read on a worker may share it with the main thread's
// copy). A value never changes after it is made; assigning replaces it.
class AnyCodable {
public:
    enum class Kind : std::uint8_t { String, Int, Double, Bool, Data, Array, Dictionary, Null };
    struct Null {
        friend bool operator==(Null, Null) = default;
    };
    using Array = std::vector<AnyCodable>;
    using Dictionary = std::map<std::string, AnyCodable>;

    AnyCodable() noexcept : number_(0) {}
    AnyCodable(std::nullptr_t) noexcept : AnyCodable() {}
    AnyCodable(std::string_view value);
    AnyCodable(const std::string& value) : AnyCodable(std::string_view(value)) {}
    AnyCodable(const char* value) : AnyCodable(std::string_view(value)) {}
    AnyCodable(bool value) noexcept : kind_(Kind::Bool), flag_(value) {}
    AnyCodable(double value) noexcept : kind_(Kind::Double), real_(value) {}
    AnyCodable(Bytes value);
    AnyCodable(Array value);
    AnyCodable(Dictionary value);
    // Any integer that fits in a signed 64-bit one.
    template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < 8)) AnyCodable(T value)
    noexcept : kind_(Kind::Int), number_(static_cast<std::int64_t>(value)) {}

    AnyCodable(const AnyCodable& other) noexcept;
    AnyCodable(AnyCodable&& other) noexcept;
    AnyCodable& operator=(const AnyCodable& other) noexcept;
    AnyCodable& operator=(AnyCodable&& other) noexcept;
    ~AnyCodable();

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Views: the value, or nothing when the kind does not give one.
    std::optional<std::string> stringValue() const;
    std::optional<std::int64_t> intValue() const;
    std::optional<double> doubleValue() const;
    std::optional<bool> boolValue() const;
    std::optional<Bytes> dataValue() const;
    std::optional<Array> arrayValue() const;
    std::optional<Dictionary> dictionaryValue() const;
    // The array or dictionary itself, without a copy; nullptr for other kinds.
    const Array* arrayIf() const;
    const Dictionary* dictionaryIf() const;

    static AnyCodable from(const PlainValue& value);
    PlainValue toAny() const;

    // Same kind and equal payloads; int 1, double 1.0 and true all differ.
    friend bool operator==(const AnyCodable& a, const AnyCodable& b);

    // Calls `visit` with the payload: std::string_view for text, and
    // std::int64_t, double, bool, Bytes, Array, Dictionary or Null.
    template <class Visitor>
    decltype(auto) visit(Visitor&& visit) const;

    // The shared payload's header (its holders' count), known to AnyCodable.cpp only.
    struct Block;

private:
    std::string_view text() const;
    const Bytes& bytes() const;
    const Array& array() const;
    const Dictionary& dictionary() const;
    void release() noexcept;

    Kind kind_ = Kind::Null;
    union {
        std::int64_t number_;
        double real_;
        bool flag_;
        Block* block_;
    };
};

template <class Visitor>
decltype(auto) AnyCodable::visit(Visitor&& visit) const {
    switch (kind_) {
        case Kind::String:
            return visit(text());
        case Kind::Int:
            return visit(number_);
        case Kind::Double:
            return visit(real_);
        case Kind::Bool:
            return visit(flag_);
        case Kind::Data:
            return visit(bytes());
        case Kind::Array:
            return visit(array());
        case Kind::Dictionary:
            return visit(dictionary());
        case Kind::Null:
            break;
    }
    return visit(Null{});
}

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
