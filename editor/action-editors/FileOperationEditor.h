#pragma once

#include "editor/action-editors/CommandHelp.h"
#include "editor/action-editors/FormRules.h"

namespace qivra::editor::FileOperationEditor {

// The file operation form over the plugin's resolved operation (0 to 8):
// showing writes the code and its name when "actionType" does not read as
// it. Rows: "source" (but for 4), "destination" (0, 1, 5, 6, 7), "folderPath"
// (4, stored under "destination" too), "newName" (2). The values
// "sourceLabel" and "destinationLabel" name the two paths ("Original:" and
// "Link path:" for a link).
FormRules rules();

}  // namespace qivra::editor::FileOperationEditor
