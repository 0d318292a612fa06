#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovira {

// Text rules of the coach. Lengths and cuts count user-perceived characters
// (grapheme clusters), so an emoji or a letter with combining marks counts
// once and is never split.

// Removes Unicode white space and line breaks from both ends.
std::string trimmed(std::string_view text);
// Full Unicode lower-casing (locale-independent).
std::string lowercased(std::string_view text);
bool isValidUTF8(std::string_view text);
std::size_t characterCount(std::string_view text);
// The first `count` characters (all of `text` when it is shorter).
std::string characterPrefix(std::string_view text, std::size_t count);

}  // namespace tovira
