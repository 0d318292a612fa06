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

// The characters RFC 3986 allows in a query: letters, digits and
// "-._~!$&'()*+,;=:@/?".
inline constexpr std::string_view urlQueryAllowed = "-._~!$&'()*+,;=:@/?";

// `text` with every byte that is neither a letter, a digit nor one of
// `allowed` written "%XX" (upper-case digits).
std::string percentEncoded(std::string_view text, std::string_view allowed);

}  // namespace qivra::platform
