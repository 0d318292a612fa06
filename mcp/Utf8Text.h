#pragma once

#include <cstddef>
#include <string_view>

namespace qivra::mcp {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// `text` without white space and line breaks at either end: the Unicode
// space separators, U+2028/U+2029, tab, LF, VT, FF, CR and NEL. `text` must
// be valid UTF-8.
std::string_view trimWhitespace(std::string_view text);

// Characters of a UTF-8 text, counted as code points. In broken input every
// byte that is not a continuation byte counts as one.
std::size_t characterCount(std::string_view text);

}  // namespace qivra::mcp
