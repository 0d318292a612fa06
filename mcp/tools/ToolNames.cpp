#include "mcp/tools/ToolNames.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "platform/text/Graphemes.h"

namespace qivra::mcp {

namespace {

constexpr std::size_t maximumCharacters = 64;

bool isNameScalar(UChar32 c) {
    if (c == '-' || c == '_') return true;
    constexpr auto categories = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
    return (U_GET_GC_MASK(c) & categories) != 0;
}

}  // namespace

bool isValidToolName(std::string_view name) {
    if (name.empty() || name.size() > 4 * 1024) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !isNameScalar(c)) return false;
    }
    return !platform::hasMoreGraphemesThan(name, maximumCharacters);
}

}  // namespace qivra::mcp
