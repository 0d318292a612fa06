#include "platform/text/Utf8.h"

#include <unicode/utf8.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qivra::platform {

namespace {

// How many whole 64-byte blocks of ASCII `bytes` starts with, in bytes: runs of ASCII, the
// bulk of most texts, are checked a block at a time.
std::size_t asciiPrefix(const uint8_t* bytes, std::size_t length) {
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; length - at >= 64; at += 64) {
        const auto block = [&](std::size_t offset) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + offset));
        };
        const __m128i any =
            _mm_or_si128(_mm_or_si128(block(0), block(16)), _mm_or_si128(block(32), block(48)));
        if (_mm_movemask_epi8(any) != 0) break;
    }
#else
    for (; length - at >= 64; at += 64) {
        std::uint64_t words[8];
        std::memcpy(words, bytes + at, sizeof words);
        std::uint64_t any = 0;
        for (const std::uint64_t word : words)
            any |= word;
        if ((any & 0x8080808080808080ULL) != 0) break;
    }
#endif
    return at;
}

}  // namespace

bool isAscii(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (std::size_t at = asciiPrefix(bytes, text.size()); at < text.size(); ++at)
        if (bytes[at] >= 0x80) return false;
    return true;
}

bool isValidUtf8(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        at += static_cast<int32_t>(asciiPrefix(bytes + at, static_cast<std::size_t>(length - at)));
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
