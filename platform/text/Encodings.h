#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// `bytes` decoded from the legacy `encoding` (an ICU converter name such as
// "macintosh", "windows-1252" or "ISO-8859-1") into UTF-8; nothing when the
// encoding is unknown or a byte has no character in it.
std::optional<std::string> decodedToUtf8(std::string_view bytes, const char* encoding);

}  // namespace qivra::platform
