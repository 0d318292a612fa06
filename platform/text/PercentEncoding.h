#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// `text` with every "%XX" escape replaced by its byte; nothing when an
// escape is cut short or not hexadecimal. "+" stays "+".
std::optional<std::string> percentDecoded(std::string_view text);
// `text` with every byte that is neither an ASCII letter, a digit nor one of
// `allowed` written "%XX" (upper-case digits).
std::string percentEncoded(std::string_view text, std::string_view allowed);
// `text` with every byte but the unreserved ones (letters, digits, "-._~")
// written as "%XX", fit for a query item's name or value.
std::string percentEncodedQueryValue(std::string_view text);

// The characters RFC 3986 allows in a query: letters, digits and
// "-._~!$&'()*+,;=:@/?".
inline constexpr std::string_view urlQueryAllowed = "-._~!$&'()*+,;=:@/?";
// The characters RFC 3986 allows unescaped in a path: letters, digits and
// "-._~!$&'()*+,;=:@/".
inline constexpr std::string_view urlPathAllowed = "-._~!$&'()*+,;=:@/";

}  // namespace qivra::platform
