#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// `text` with every "%XX" escape replaced by its byte; nothing when an
// escape is cut short or not hexadecimal. "+" stays "+".
std::optional<std::string> percentDecoded(std::string_view text);
// `text` with every byte but the unreserved ones (letters, digits, "-._~")
// written as "%XX", fit for a query item's name or value.
std::string percentEncodedQueryValue(std::string_view text);

}  // namespace qivra::platform
