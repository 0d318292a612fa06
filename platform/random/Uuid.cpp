#include "platform/random/Uuid.h"

#include <nlohmann/json.hpp>

#include "platform/random/SecureRandom.h"
#include "platform/text/HexDigits.h"

namespace qivra::platform {
namespace {

// Byte positions after which the text form has a hyphen.
bool hyphenAfter(std::size_t byteIndex) {
    return byteIndex == 3 || byteIndex == 5 || byteIndex == 7 || byteIndex == 9;
}

// Random bytes marked as a version 4 identifier.
Uuid version4(Uuid::Bytes bytes) {
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Uuid(bytes);
}

}  // namespace

Uuid Uuid::random() {
    Bytes bytes;
    fillSecureRandom(std::as_writable_bytes(std::span(bytes)));
    return version4(bytes);
}

std::vector<Uuid> Uuid::random(std::size_t count) {
    std::vector<Bytes> bytes(count);
    fillSecureRandom(std::as_writable_bytes(std::span(bytes)));
    std::vector<Uuid> ids;
    ids.reserve(count);
    for (const auto& one : bytes)
        ids.push_back(version4(one));
    return ids;
}

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Bytes bytes;
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        int high = hexDigitValue(text[at]);
        int low = hexDigitValue(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        at += 2;
        if (hyphenAfter(i)) {
            if (text[at] != '-') return std::nullopt;
            ++at;
        }
    }
    return Uuid(bytes);
}

std::string Uuid::uuidString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        text += digits[bytes_[i] >> 4];
        text += digits[bytes_[i] & 0x0F];
        if (hyphenAfter(i)) text += '-';
    }
    return text;
}

void to_json(nlohmann::json& json, const Uuid& uuid) {
    json = uuid.uuidString();
}

void from_json(const nlohmann::json& json, Uuid& uuid) {
    const auto& text = json.get_ref<const std::string&>();
    auto parsed = Uuid::fromString(text);
    if (!parsed)
        throw nlohmann::json::other_error::create(501, "invalid UUID text \"" + text + "\"", &json);
    uuid = *parsed;
}

}  // namespace qivra::platform
