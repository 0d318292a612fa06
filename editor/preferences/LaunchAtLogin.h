#pragma once

#include <optional>
#include <string>

#include "platform/system/LoginItems.h"

namespace qivra::editor {

// Registers (true) or removes (false) the application as started at login:
// nothing when the session took the change, else the reason, which is also
// written to the system log as "Launch at login failed: " + reason. Leaves
// Preferences.launchAtStartup to its callers. Main thread.
std::optional<std::string> setLaunchAtLogin(platform::LoginItems& items, bool launch);

}  // namespace qivra::editor
