#pragma once

#include "editor/action-editors/CommandCodeTables.h"
#include "editor/action-editors/CommandHelp.h"
#include "editor/action-editors/FormRules.h"

namespace qivra::editor::InterfaceEditor {

// The picked command and its name; the role takes the new command's default
// unless the user filled in another than the current command's default
// (a missing, empty or non-text role counts as none).
ActionData setCommand(ActionData data, std::int64_t code);
// Showing writes nothing while "actionType" reads as the resolved command,
// else the command as setCommand does.
FormRules rules();

}  // namespace qivra::editor::InterfaceEditor
