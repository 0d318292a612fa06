#include "platform/text/Utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qivra::platform {

bool isValidUtf8(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        // Runs of ASCII, the bulk of most texts, are checked 32 bytes at a time.
        while (length - at >= 32) {
            std::uint64_t words[4];
            std::memcpy(words, bytes + at, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) != 0) break;
            at += 32;
        }
        if (at == length) break;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string repairedUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size() + 8);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // Works in chunks that fit ICU's 32-bit offsets.
    std::size_t base = 0;
    while (base < text.size()) {
        const auto length = static_cast<int32_t>(
            std::min<std::size_t>(text.size() - base, std::numeric_limits<int32_t>::max()));
        int32_t at = 0;
        while (at < length) {
            const int32_t start = at;
            UChar32 c;
            U8_NEXT(bytes + base, at, length, c);
            if (c < 0)
                out += replacement;
            else
                out.append(text.substr(base + static_cast<std::size_t>(start),
                                       static_cast<std::size_t>(at - start)));
        }
        base += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace qivra::platform
