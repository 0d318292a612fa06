#pragma once

#include <string>

#include "editor/shell/EditorNavigation.h"
#include "engine/coach-integration/EditorObservation.h"

namespace qivra::editor {

// A pointer-help target with the identifier the pointer-help panel knows
// it by: "area.<name>" for an area, "control.<name>" for a single control.
struct HelpTarget {
    std::string identifier;
    PointerHelpTarget target;
    bool operator==(const HelpTarget&) const = default;
};

// The list of a workspace tab.
const HelpTarget& workspaceHelpTarget(MainTab tab);
// The pane of an auxiliary area.
const HelpTarget& auxHelpTarget(AuxSection section);
// The toolbar's Save & Activate button.
const HelpTarget& saveAndActivateHelpTarget();

}  // namespace qivra::editor
