#pragma once

#include <string_view>

namespace qivra {

// Whether `text` contains `part`, ignoring letter case but not accents, by
// the collation rules of the user's locale (ICU's default locale). An empty
// `part` is never contained.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part);

// The order of two texts by the same rules (case ignored, accents not):
// negative, zero or positive.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

}  // namespace qivra
