#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qivra::unicode {

// Text as a reader sees it: user-perceived characters (grapheme clusters),
// so "é" written as e plus a combining accent is one character. All texts
// are UTF-8.
std::vector<std::string> characters(std::string_view text);

// The first `count` characters of `text` (all of it when it is shorter).
std::string prefix(std::string_view text, std::size_t count);

// Whether the character's first code point has Unicode's Uppercase property.
bool isUppercase(std::string_view character);

// `text` with its first character in upper case (locale-independent full
// mapping, so "ß" becomes "SS"), the rest unchanged.
std::string capitalizingFirst(std::string_view text);

// Whether `text` contains `part`, ignoring case but not accents, by the
// rules of the user's locale. An empty `part` is never contained.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part);

}  // namespace qivra::unicode
