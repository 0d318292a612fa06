#include "engine/protocol/CompactJsonText.h"

#include <charconv>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text/Utf8.h"

namespace qivra::mcp {
namespace {

bool mustEscape(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\';
}

// The offset of the first byte at or after `at` that must be escaped, else
// text.size(). Sixteen bytes at a time where the processor allows.
std::size_t nextEscape(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; text.size() - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        // An unsigned byte b is at most 0x1F exactly when max(b, 0x1F) == 0x1F.
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
            _mm_cmpeq_epi8(_mm_max_epu8(bytes, lastControl), lastControl));
        if (const int mask = _mm_movemask_epi8(hits); mask != 0)
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (at < text.size() && !mustEscape(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// nlohmann's escapes: the short forms, else \u00XX in lower case.
void appendEscape(unsigned char c, std::string& out) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(escape, sizeof escape);
        }
    }
}

void appendString(std::string_view text, std::string& out) {
    if (!platform::isValidUtf8(text)) {
        // nlohmann's replacement of what is not UTF-8, byte for byte.
        out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    // Room for the text and a few escapes, so the copy is made once.
    out.reserve(out.size() + text.size() + text.size() / 8 + 64);
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t escape = nextEscape(text, at);
        out.append(text, at, escape - at);
        if (escape == text.size()) break;
        appendEscape(static_cast<unsigned char>(text[escape]), out);
        at = escape + 1;
    }
    out += '"';
}

template <class Integer>
void appendInteger(Integer number, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    out.append(digits, end);
}

void append(const nlohmann::json& value, std::string& out) {
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>()) {
                if (!first) out += ',';
                first = false;
                appendString(key, out);
                out += ':';
                append(member, out);
            }
            out += '}';
            return;
        }
        case nlohmann::json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                append(item, out);
            }
            out += ']';
            return;
        }
        case nlohmann::json::value_t::string:
            appendString(value.get_ref<const std::string&>(), out);
            return;
        case nlohmann::json::value_t::number_integer:
            appendInteger(value.get<std::int64_t>(), out);
            return;
        case nlohmann::json::value_t::number_unsigned:
            appendInteger(value.get<std::uint64_t>(), out);
            return;
        case nlohmann::json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case nlohmann::json::value_t::null:
            out += "null";
            return;
        default:  // floating-point numbers, binary values, discarded values
            out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

std::string compactJsonText(const nlohmann::json& value) {
    std::string out;
    append(value, out);
    return out;
}

}  // namespace qivra::mcp
