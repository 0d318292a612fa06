#include "models/AnyCodable.h"

#include <cmath>

#include "models/Overloaded.h"

namespace qivra {

namespace {

// 2^63 as a double: the first value past the signed 64-bit range.
constexpr double twoTo63 = 9223372036854775808.0;

std::optional<std::int64_t> parseDecimal(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    // Accumulate as a negative number so INT64_MIN fits.
    std::int64_t value = 0;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        if (value < (lowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == lowest) return std::nullopt;
        value = -value;
    }
    return value;
}

}  // namespace

namespace {

std::size_t combineHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::optional<std::string> AnyCodable::stringValue() const {
    if (auto* text = std::get_if<std::string>(&storage_)) return *text;
    return std::nullopt;
}

std::optional<std::int64_t> AnyCodable::intValue() const {
    return std::visit(Overloaded{
                          [](std::int64_t v) -> std::optional<std::int64_t> { return v; },
                          [](const std::string& v) { return parseDecimal(v); },
                          [](double v) -> std::optional<std::int64_t> {
                              if (!(v >= -twoTo63 && v < twoTo63)) return std::nullopt;
                              return static_cast<std::int64_t>(v);
                          },
                          [](bool v) -> std::optional<std::int64_t> { return v ? 1 : 0; },
                          [](const auto&) -> std::optional<std::int64_t> { return std::nullopt; },
                      },
                      storage_);
}

std::optional<double> AnyCodable::doubleValue() const {
    return std::visit(
        Overloaded{
            [](double v) -> std::optional<double> { return v; },
            [](std::int64_t v) -> std::optional<double> { return static_cast<double>(v); },
            [](bool v) -> std::optional<double> { return v ? 1.0 : 0.0; },
            [](const auto&) -> std::optional<double> { return std::nullopt; },
        },
        storage_);
}

std::optional<bool> AnyCodable::boolValue() const {
    if (auto* flag = std::get_if<bool>(&storage_)) return *flag;
    if (auto* number = std::get_if<std::int64_t>(&storage_)) return *number != 0;
    return std::nullopt;
}

std::optional<Bytes> AnyCodable::dataValue() const {
    if (auto* bytes = std::get_if<Bytes>(&storage_)) return *bytes;
    return std::nullopt;
}

std::optional<AnyCodable::Array> AnyCodable::arrayValue() const {
    if (auto* array = std::get_if<Array>(&storage_)) return *array;
    return std::nullopt;
}

std::optional<AnyCodable::Dictionary> AnyCodable::dictionaryValue() const {
    if (auto* dictionary = std::get_if<Dictionary>(&storage_)) return *dictionary;
    return std::nullopt;
}

AnyCodable AnyCodable::from(const PlainValue& plain) {
    return std::visit(Overloaded{
                          [](const std::string& v) { return AnyCodable(v); },
                          [](const Bytes& v) { return AnyCodable(v); },
                          [](bool v) { return AnyCodable(v); },
                          [](std::int64_t v) { return AnyCodable(v); },
                          // A number that is exactly a whole 64-bit integer becomes int.
                          [](double v) {
                              if (v >= -twoTo63 && v < twoTo63 && std::trunc(v) == v)
                                  return AnyCodable(static_cast<std::int64_t>(v));
                              return AnyCodable(v);
                          },
                          [](const PlainValue::Array& v) {
                              Array out;
                              out.reserve(v.size());
                              for (const auto& element : v)
                                  out.push_back(from(element));
                              return AnyCodable(std::move(out));
                          },
                          [](const PlainValue::Map& v) {
                              Dictionary out;
                              for (const auto& [key, element] : v)
                                  out.emplace(key, from(element));
                              return AnyCodable(std::move(out));
                          },
                          [](const auto&) { return AnyCodable(); },
                      },
                      plain.value);
}

PlainValue AnyCodable::toAny() const {
    return std::visit(Overloaded{
                          [](const Array& v) {
                              PlainValue::Array out;
                              out.reserve(v.size());
                              for (const auto& element : v)
                                  out.push_back(element.toAny());
                              return PlainValue{std::move(out)};
                          },
                          [](const Dictionary& v) {
                              PlainValue::Map out;
                              for (const auto& [key, element] : v)
                                  out.emplace(key, element.toAny());
                              return PlainValue{std::move(out)};
                          },
                          [](Null) { return PlainValue{PlainValue::Null{}}; },
                          [](const auto& v) { return PlainValue{v}; },
                      },
                      storage_);
}

bool operator==(const AnyCodable& a, const AnyCodable& b) {
    return a.storage_ == b.storage_;
}

void to_json(Json& out, const AnyCodable& value) {
    std::visit(Overloaded{
                   [&](AnyCodable::Null) { out = nullptr; },
                   [&](const auto& v) { out = coding::encode(v); },
               },
               value.storage());
}

void writeText(coding::DocumentWriter& writer, const AnyCodable& value) {
    std::visit(Overloaded{
                   [&](AnyCodable::Null) { writer.write(nullptr); },
                   [&](const auto& v) { writer.write(v); },
               },
               value.storage());
}

void readText(coding::JsonReader& reader, AnyCodable& value) {
    const std::string_view kind = reader.kindName();
    if (kind == "array") {
        AnyCodable::Array elements;
        coding::read(reader, elements);
        value = AnyCodable(std::move(elements));
    } else if (kind == "dictionary") {
        AnyCodable::Dictionary members;
        coding::read(reader, members);
        value = AnyCodable(std::move(members));
    } else if (kind == "string") {
        value = AnyCodable(reader.readString());
    } else {
        from_json(reader.readTree(), value);
    }
}

void from_json(const Json& in, AnyCodable& value) {
    switch (in.type()) {
        case Json::value_t::null:
            value = AnyCodable();
            return;
        case Json::value_t::number_integer:
            value = AnyCodable(in.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned: {
            // Beyond the signed range a whole number reads as a double.
            const auto number = in.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                value = AnyCodable(static_cast<std::int64_t>(number));
            else
                value = AnyCodable(static_cast<double>(number));
            return;
        }
        case Json::value_t::boolean:
            value = AnyCodable(in.get<bool>());
            return;
        case Json::value_t::number_float:
            value = AnyCodable(in.get<double>());
            return;
        case Json::value_t::string:
            value = AnyCodable(in.get<std::string>());
            return;
        case Json::value_t::array:
            value = AnyCodable(coding::decodeValue<AnyCodable::Array>(in));
            return;
        case Json::value_t::object:
            value = AnyCodable(coding::decodeValue<AnyCodable::Dictionary>(in));
            return;
        default:
            throw DecodingError("", "AnyCodable: unsupported type");
    }
}

}  // namespace qivra

std::size_t std::hash<qivra::AnyCodable>::operator()(
    const qivra::AnyCodable& value) const noexcept {
    using qivra::AnyCodable;
    std::size_t seed = static_cast<std::size_t>(value.kind());
    const std::size_t payload = std::visit(
        [&](const auto& v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                return std::hash<double>{}(v == 0.0 ? 0.0 : v);  // 0.0 and -0.0 alike
            } else if constexpr (std::is_same_v<T, qivra::Bytes>) {
                return std::hash<std::string_view>{}(
                    std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
            } else if constexpr (std::is_same_v<T, AnyCodable::Array>) {
                std::size_t h = v.size();
                for (const auto& element : v)
                    h = qivra::combineHash(h, (*this)(element));
                return h;
            } else if constexpr (std::is_same_v<T, AnyCodable::Dictionary>) {
                // A sum of the entries' hashes does not depend on their order.
                std::size_t h = 0;
                for (const auto& [key, element] : v)
                    h += qivra::combineHash(std::hash<std::string>{}(key), (*this)(element));
                return h;
            } else if constexpr (std::is_same_v<T, AnyCodable::Null>) {
                return 0;
            } else {
                return std::hash<T>{}(v);
            }
        },
        value.storage());
    return qivra::combineHash(seed, payload);
}
