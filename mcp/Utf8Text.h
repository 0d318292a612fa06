#pragma once

#include <cstddef>
#include <string_view>

namespace qivra::mcp {

// `text` without white space and line breaks (Unicode White_Space: the space
// separators, tab, LF through CR, NEL, U+2028, U+2029) at either end. `text`
// must be valid UTF-8.
std::string_view trimWhitespace(std::string_view text);

// Characters of a UTF-8 text, counted as code points. In broken input every
// byte that is not a continuation byte counts as one.
std::size_t characterCount(std::string_view text);

}  // namespace qivra::mcp
