#include "models/TextTrimming.h"

#include <cstdint>

namespace qivra {
namespace {

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that
// cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// The code point of the well-formed sequence text[0, length), or nothing
// usable (U+FFFF never counts as white space) when it is malformed.
char32_t decode(std::string_view text, std::size_t length) {
    if (length == 0 || text.size() < length) return 0xFFFF;
    auto lead = static_cast<unsigned char>(text[0]);
    if (length == 1) return lead;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0xFFFF;
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

}  // namespace

std::string_view trimmedWhitespace(std::string_view text) {
    while (!text.empty()) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(text.front()));
        if (!isWhiteSpace(decode(text, length))) break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        // Step back over continuation bytes to the start of the last sequence.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::string_view last = text.substr(start);
        std::size_t length = sequenceLength(static_cast<unsigned char>(last.front()));
        if (length != last.size() || !isWhiteSpace(decode(last, length))) break;
        text.remove_suffix(length);
    }
    return text;
}

}  // namespace qivra
