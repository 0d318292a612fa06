#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Locale-independent text rules on UTF-8, done by ICU: trimming, case
// mapping, case-insensitive and numeric-aware comparison, grapheme clusters.
namespace qivra::text {

// Without white space and line breaks (Unicode White_Space) at both ends.
std::string trimmed(std::string_view text);
bool isBlank(std::string_view text);

std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);
// Equal after full case folding ("Safari.APP" and "safari.app").
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The number of user-perceived characters, and the first `count` of them.
std::size_t graphemeCount(std::string_view text);
std::string graphemePrefix(std::string_view text, std::size_t count);
// One user-perceived character that is a letter ("a", "é"; not "1" or "F1").
bool isSingleLetter(std::string_view text);

// Finder-like order: case-insensitive, digit runs compared by value
// ("Copy (2)" before "Copy (10)"). Negative, zero or positive.
int compareNumericAware(std::string_view a, std::string_view b);

}  // namespace qivra::text
