#pragma once

#include <string>
#include <string_view>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"

// Text rules of the data model beyond the shared ones of platform/text:
// upper-casing, single-letter tests and Finder-like ordering, done by ICU.
namespace qivra::text {

// Only white space and line breaks.
inline bool isBlank(std::string_view text) {
    return platform::trimmedWhitespace(text).empty();
}

// One user-perceived character that is a letter ("a", "é"; not "1" or "F1").
bool isSingleLetter(std::string_view text);

// Finder-like order: case-insensitive, digit runs compared by value
// ("Copy (2)" before "Copy (10)"). Negative, zero or positive.
int compareNumericAware(std::string_view a, std::string_view b);

}  // namespace qivra::text
