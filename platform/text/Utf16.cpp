#include "platform/text/Utf16.h"

namespace qivra::platform {

namespace {

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::optional<std::string> utf16ToUtf8(const std::vector<std::uint8_t>& bytes, Utf16Order order) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::size_t i = 0;
    bool bigEndian = order == Utf16Order::fromMarkElseBigEndian;
    if (order == Utf16Order::fromMarkElseBigEndian && bytes.size() >= 2) {
        if (bytes[0] == 0xFE && bytes[1] == 0xFF) i = 2;
        if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
            i = 2;
            bigEndian = false;
        }
    }
    auto unitAt = [&](std::size_t at) -> char16_t {
        return bigEndian ? static_cast<char16_t>(bytes[at] << 8 | bytes[at + 1])
                         : static_cast<char16_t>(bytes[at + 1] << 8 | bytes[at]);
    };
    std::string out;
    while (i < bytes.size()) {
        const char16_t unit = unitAt(i);
        i += 2;
        if (unit < 0xD800 || unit > 0xDFFF) {
            appendUtf8(out, unit);
            continue;
        }
        if (unit > 0xDBFF || i >= bytes.size()) return std::nullopt;  // lone low or trailing high
        const char16_t low = unitAt(i);
        if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        i += 2;
        appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
    }
    return out;
}

}  // namespace qivra::platform
