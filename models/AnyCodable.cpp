#include "models/AnyCodable.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

#include "models/Overloaded.h"

namespace qivra {

static_assert(sizeof(AnyCodable) == 16, "numbers inline, anything larger in a shared block");

// A shared payload starts with the count of the values holding it.
struct AnyCodable::Block {
    std::atomic<std::uint32_t> holders{1};
};

namespace {

// A String's payload: the count, the size, then the bytes of the text.
struct TextBlock : AnyCodable::Block {
    std::uint32_t size = 0;
    const char* characters() const { return reinterpret_cast<const char*>(this + 1); }
    char* characters() { return reinterpret_cast<char*>(this + 1); }
};

// A Data, Array or Dictionary payload.
template <class T>
struct ObjectBlock : AnyCodable::Block {
    explicit ObjectBlock(T held) : value(std::move(held)) {}
    T value;
};

// 2^63 as a double: the first value past the signed 64-bit range.
constexpr double twoTo63 = 9223372036854775808.0;

std::optional<std::int64_t> parseDecimal(std::string_view text) {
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

std::size_t combineHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

bool holdsBlock(AnyCodable::Kind kind) {
    using Kind = AnyCodable::Kind;
    return kind == Kind::String || kind == Kind::Data || kind == Kind::Array ||
           kind == Kind::Dictionary;
}

}  // namespace

AnyCodable::AnyCodable(std::string_view value) : kind_(Kind::String) {
    if (value.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text");
    auto* block = new (::operator new(sizeof(TextBlock) + value.size())) TextBlock{};
    block->size = static_cast<std::uint32_t>(value.size());
    if (!value.empty()) std::memcpy(block->characters(), value.data(), value.size());
    block_ = block;
}

AnyCodable::AnyCodable(Bytes value)
    : kind_(Kind::Data), block_(new ObjectBlock<Bytes>(std::move(value))) {}

AnyCodable::AnyCodable(Array value)
    : kind_(Kind::Array), block_(new ObjectBlock<Array>(std::move(value))) {}

AnyCodable::AnyCodable(Dictionary value)
    : kind_(Kind::Dictionary), block_(new ObjectBlock<Dictionary>(std::move(value))) {}

AnyCodable::AnyCodable(const AnyCodable& other) noexcept : kind_(other.kind_), number_(0) {
    if (holdsBlock(kind_)) {
        block_ = other.block_;
        block_->holders.fetch_add(1, std::memory_order_relaxed);
    } else {
        std::memcpy(&number_, &other.number_, sizeof number_);
    }
}

AnyCodable::AnyCodable(AnyCodable&& other) noexcept : kind_(other.kind_), number_(0) {
    std::memcpy(&number_, &other.number_, sizeof number_);
    other.kind_ = Kind::Null;
}

AnyCodable& AnyCodable::operator=(const AnyCodable& other) noexcept {
    if (this != &other) {
        AnyCodable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AnyCodable& AnyCodable::operator=(AnyCodable&& other) noexcept {
    if (this != &other) {
        release();
        kind_ = other.kind_;
        std::memcpy(&number_, &other.number_, sizeof number_);
        other.kind_ = Kind::Null;
    }
    return *this;
}

AnyCodable::~AnyCodable() {
    release();
}

void AnyCodable::release() noexcept {
    if (!holdsBlock(kind_) || block_->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    switch (kind_) {
        case Kind::String: {
            auto* text = static_cast<TextBlock*>(block_);
            text->~TextBlock();
            ::operator delete(text);
            break;
        }
        case Kind::Data:
            delete static_cast<ObjectBlock<Bytes>*>(block_);
            break;
        case Kind::Array:
            delete static_cast<ObjectBlock<Array>*>(block_);
            break;
        case Kind::Dictionary:
            delete static_cast<ObjectBlock<Dictionary>*>(block_);
            break;
        default:
            break;
    }
    kind_ = Kind::Null;
}

std::string_view AnyCodable::text() const {
    const auto* block = static_cast<const TextBlock*>(block_);
    return {block->characters(), block->size};
}

const Bytes& AnyCodable::bytes() const {
    return static_cast<const ObjectBlock<Bytes>*>(block_)->value;
}

const AnyCodable::Array& AnyCodable::array() const {
    return static_cast<const ObjectBlock<Array>*>(block_)->value;
}

const AnyCodable::Dictionary& AnyCodable::dictionary() const {
    return static_cast<const ObjectBlock<Dictionary>*>(block_)->value;
}

std::optional<std::string> AnyCodable::stringValue() const {
    if (kind_ == Kind::String) return std::string(text());
    return std::nullopt;
}

std::optional<std::int64_t> AnyCodable::intValue() const {
    switch (kind_) {
        case Kind::Int:
            return number_;
        case Kind::String:
            return parseDecimal(text());
        case Kind::Double:
            if (!(real_ >= -twoTo63 && real_ < twoTo63)) return std::nullopt;
            return static_cast<std::int64_t>(real_);
        case Kind::Bool:
            return flag_ ? 1 : 0;
        default:
            return std::nullopt;
    }
}

std::optional<double> AnyCodable::doubleValue() const {
    switch (kind_) {
        case Kind::Double:
            return real_;
        case Kind::Int:
            return static_cast<double>(number_);
        case Kind::Bool:
            return flag_ ? 1.0 : 0.0;
        default:
            return std::nullopt;
    }
}

std::optional<bool> AnyCodable::boolValue() const {
    if (kind_ == Kind::Bool) return flag_;
    if (kind_ == Kind::Int) return number_ != 0;
    return std::nullopt;
}

std::optional<Bytes> AnyCodable::dataValue() const {
    if (kind_ == Kind::Data) return bytes();
    return std::nullopt;
}

std::optional<AnyCodable::Array> AnyCodable::arrayValue() const {
    if (kind_ == Kind::Array) return array();
    return std::nullopt;
}

std::optional<AnyCodable::Dictionary> AnyCodable::dictionaryValue() const {
    if (kind_ == Kind::Dictionary) return dictionary();
    return std::nullopt;
}

const AnyCodable::Array* AnyCodable::arrayIf() const {
    return kind_ == Kind::Array ? &array() : nullptr;
}

const AnyCodable::Dictionary* AnyCodable::dictionaryIf() const {
    return kind_ == Kind::Dictionary ? &dictionary() : nullptr;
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
    return visit(Overloaded{
        [](std::string_view v) { return PlainValue{std::string(v)}; },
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
    });
}

bool operator==(const AnyCodable& a, const AnyCodable& b) {
    if (a.kind_ != b.kind_) return false;
    if (holdsBlock(a.kind_) && a.block_ == b.block_) return true;
    return a.visit([&](const auto& left) {
        using T = std::decay_t<decltype(left)>;
        if constexpr (std::is_same_v<T, std::string_view>)
            return left == b.text();
        else
            return b.visit([&](const auto& right) {
                if constexpr (std::is_same_v<std::decay_t<decltype(right)>, T>)
                    return left == right;
                else
                    return false;
            });
    });
}

void to_json(Json& out, const AnyCodable& value) {
    value.visit(Overloaded{
        [&](AnyCodable::Null) { out = nullptr; },
        [&](std::string_view v) { out = std::string(v); },
        [&](const auto& v) { out = coding::encode(v); },
    });
}

void writeText(coding::DocumentWriter& writer, const AnyCodable& value) {
    value.visit(Overloaded{
        [&](AnyCodable::Null) { writer.write(nullptr); },
        [&](const auto& v) { writer.write(v); },
    });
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
            value = AnyCodable(in.get_ref<const std::string&>());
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
    const std::size_t payload = value.visit([&](const auto& v) -> std::size_t {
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
    });
    return qivra::combineHash(seed, payload);
}
