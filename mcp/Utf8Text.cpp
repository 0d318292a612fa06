#include "mcp/Utf8Text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace qivra::mcp {

std::string_view trimWhitespace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return text.substr(start, end - start);
}

std::vector<std::string_view> trimmedLines(std::string_view text) {
    static constexpr std::string_view breaks[] = {"\n",     "\v",     "\f",    "\r",
                                                  "\u0085", "\u2028", "\u2029"};
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.size(), width = 0;
        for (const auto separator : breaks) {
            if (const auto at = text.find(separator); at < end) {
                end = at;
                width = separator.size();
            }
        }
        if (const auto line = trimWhitespace(text.substr(0, end)); !line.empty())
            lines.push_back(line);
        text.remove_prefix(std::min(text.size(), end + width));
    }
    return lines;
}

std::string_view firstTrimmedLine(std::string_view text) {
    const auto lines = trimmedLines(text);
    return lines.empty() ? std::string_view() : lines.front();
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace qivra::mcp
