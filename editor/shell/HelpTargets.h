#pragma once

#include <string>

#include "editor/shell/EditorNavigation.h"
#include "engine/PointerHelpCenter.h"

namespace qivra::editor {

// The pointer-help targets of the editor's areas, known to the pointer-help
// panel by their identifiers "area.<name>", and of its single controls
// ("control.<name>").
using HelpTarget = PointerHelpTarget;

// The list of a workspace tab.
const HelpTarget& workspaceHelpTarget(MainTab tab);
// The pane of an auxiliary area.
const HelpTarget& auxHelpTarget(AuxSection section);
// The toolbar's Save & Activate control, "control.save-and-activate".
const HelpTarget& saveAndActivateHelpTarget();
// The hotkey form's first recorder, "hotkey.recorder.primary".
const HelpTarget& hotkeyRecorderHelpTarget();
// The shortcut detail's launchers section, "shortcut.launchers.section", and
// its Add Launcher button, "shortcut.launchers.add".
const HelpTarget& launchersSectionHelpTarget();
const HelpTarget& addLauncherHelpTarget();

}  // namespace qivra::editor
