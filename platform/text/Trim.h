#pragma once

#include <string>
#include <string_view>

namespace qivra::platform {

// `text` without the Unicode white space (blanks, tabs, line breaks and the
// other White_Space characters) at either end. Invalid UTF-8 is kept as is.
std::string trimmedWhitespace(std::string_view text);

// `text` without horizontal blanks (space separators and tabs) at either
// end; line breaks stay.
std::string trimmedBlanks(std::string_view text);

}  // namespace qivra::platform
