#pragma once

#include <string>
#include <string_view>

namespace qivra::plugins::focus {

// The script that clicks through the system's Focus menus to turn the
// mode named `displayName` on, or Focus off; the name is escaped for an
// AppleScript string (backslashes doubled, then quotes escaped).
std::string focusScript(std::string_view displayName, bool enable);

}  // namespace qivra::plugins::focus
