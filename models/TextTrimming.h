#pragma once

#include <string_view>

namespace qivra {

// `text` without white space and line breaks at both ends, Unicode's
// White_Space set (so a no-break space or an ideographic space goes too).
// Invalid UTF-8 at an end is kept as it is.
std::string_view trimmedWhitespace(std::string_view text);

}  // namespace qivra
