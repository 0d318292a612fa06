#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qivra::mcp {

// `text` without white space and line breaks (Unicode White_Space: the space
// separators, tab, LF through CR, NEL, U+2028, U+2029) at either end. `text`
// must be valid UTF-8.
std::string_view trimWhitespace(std::string_view text);

// The lines of valid UTF-8 `text` that are not blank, each trimmed, where
// lines end at any Unicode line break (LF, VT, FF, CR, NEL, U+2028, U+2029).
std::vector<std::string_view> trimmedLines(std::string_view text);
// The first of them, or the empty text.
std::string_view firstTrimmedLine(std::string_view text);

// Characters of a UTF-8 text, counted as code points. In broken input every
// byte that is not a continuation byte counts as one.
std::size_t characterCount(std::string_view text);

}  // namespace qivra::mcp
