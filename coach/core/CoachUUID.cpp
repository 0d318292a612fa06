#include "coach/core/CoachUUID.h"

#include <nlohmann/json.hpp>
#include <random>

#include "coach/core/CoachJson.h"

namespace tovira {

CoachUUID CoachUUID::random() {
    thread_local std::random_device device;
    CoachUUID uuid;
    for (std::size_t i = 0; i < uuid.bytes_.size(); i += 4) {
        const auto word = static_cast<std::uint32_t>(device());
        for (std::size_t j = 0; j < 4; ++j)
            uuid.bytes_[i + j] = (word >> (8 * j)) & 0xFF;
    }
    uuid.bytes_[6] = (uuid.bytes_[6] & 0x0F) | 0x40;  // version 4
    uuid.bytes_[8] = (uuid.bytes_[8] & 0x3F) | 0x80;  // RFC 4122 variant
    return uuid;
}

std::optional<CoachUUID> CoachUUID::fromString(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    CoachUUID uuid;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int high = nibble(text[i]), low = nibble(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        uuid.bytes_[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return uuid;
}

std::string CoachUUID::string() const {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes_[i] >> 4];
        out += hex[bytes_[i] & 0xF];
    }
    return out;
}

void to_json(nlohmann::json& json, const CoachUUID& uuid) {
    json = uuid.string();
}

void from_json(const nlohmann::json& json, CoachUUID& uuid) {
    auto parsed = CoachUUID::fromString(decodeValue<std::string>(json));
    if (!parsed) throw DecodingError("not a UUID");
    uuid = *parsed;
}

}  // namespace tovira
