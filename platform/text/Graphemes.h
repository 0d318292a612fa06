#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qivra::platform {

// The byte offsets in UTF-8 `text` where user-perceived characters (grapheme
// clusters) begin, followed by text.size(): "e\u0301x" gives {0, 3, 4}, the
// empty text {0}.
std::vector<std::size_t> graphemeBoundaries(std::string_view text);

// The number of user-perceived characters: an emoji or a letter with
// combining marks counts once.
std::size_t graphemeCount(std::string_view text);
// Whether `text` has more than `count` user-perceived characters; reads no
// further than needed to tell.
bool hasMoreGraphemesThan(std::string_view text, std::size_t count);
// The first `count` user-perceived characters of `text` (all of it when it
// has no more).
std::string graphemePrefix(std::string_view text, std::size_t count);
// `text` when it has at most `count` user-perceived characters, else its
// first `count` and "\u2026".
std::string graphemesShortened(std::string_view text, std::size_t count);

}  // namespace qivra::platform
