#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// Whether `text` could be a URL as written: printable ASCII without blanks
// or the characters RFC 3986 never allows ("<>\"\\^`{|}"), and every "%"
// starting a two-digit hexadecimal escape.
bool isURLText(std::string_view text);

// The scheme of a URL written as `text` (RFC 3986: a letter, then letters,
// digits, "+", "-", "."; then ":"), as written; nullopt when `text` is no URL
// text or has no scheme.
std::optional<std::string> urlScheme(std::string_view text);

}  // namespace qivra::platform
