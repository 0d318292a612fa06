#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// The plain text of an RTF document, as UTF-8: paragraphs and line breaks
// become "\n", tabs "\t"; fonts, colours, styles, pictures and other
// destinations are left out. Nothing when `rtf` is no RTF document or nests
// groups deeper than any real document does.
std::optional<std::string> plainTextOfRtf(std::string_view rtf);

}  // namespace qivra::platform
