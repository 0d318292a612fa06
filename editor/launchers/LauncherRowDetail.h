#pragma once

#include <functional>
#include <string>

#include "models/launchers/Launcher.h"

namespace qivra::editor {

// What a launcher row shows after its title, so rows of one kind tell their
// launchers apart: "Daily at 09:00, repeats 3 times"; "XTerm launches";
// "USB Keyboard, button"; "" for kinds the title names whole (hotkeys,
// system events). `applicationName` names an application by its path.
std::string launcherRowDetail(
    const TriggerType& trigger,
    const std::function<std::string(const std::string&)>& applicationName);

}  // namespace qivra::editor
