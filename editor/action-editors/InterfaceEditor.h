#pragma once

#include "editor/action-editors/CommandCodeTables.h"
#include "editor/action-editors/CommandHelp.h"
#include "editor/action-editors/FormRules.h"

namespace qivra::editor::InterfaceEditor {

// The picked command and its name; an empty (or missing, or non-text) role
// gets the command's default role, a filled one stays.
ActionData setCommand(ActionData data, std::int64_t code);
// Showing writes nothing while "actionType" reads as the resolved command,
// else the command as setCommand does.
FormRules rules();

}  // namespace qivra::editor::InterfaceEditor
