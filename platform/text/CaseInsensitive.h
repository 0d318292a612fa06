#pragma once

#include <string>
#include <string_view>

namespace qivra::platform {

// `text` case-folded (Unicode default folding), for comparisons that ignore
// letter case: two texts that differ only in case fold to the same text.
std::string foldedCase(std::string_view text);

// `text` case-folded without its accents and other combining marks ("Café"
// and "cafe" give one text), for comparisons that ignore both.
std::string foldedCaseAndMarks(std::string_view text);

// `text` in lower case by Unicode's full, locale-independent mapping.
std::string lowercased(std::string_view text);
// `text` in upper case by the same mapping (so "ß" becomes "SS").
std::string uppercased(std::string_view text);
// Whether two texts are the same when letter case is ignored.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace qivra::platform
