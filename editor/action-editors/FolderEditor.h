#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::FolderEditor {

// The folder menu form: the picker writes the code and its name ("hierarchy",
// "selectionHierarchy"); showing fills in "actionType" only when missing
// (the older "Action", else "selectionHierarchy" or "selection" give 2,
// anything else 1).
FormRules rules();

}  // namespace qivra::editor::FolderEditor
