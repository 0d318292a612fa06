#pragma once

#include <string>

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::DocumentEditor {

// The "Open with:" row's second write: the chosen entry's name under
// "appName" (its path went to "applicationPath" first).
ActionData setAppName(ActionData data, const std::string& name);
// The picker writes "actionType" alone; showing fills it in only when it is
// missing (from the older "Action", else from "subAction").
FormRules rules();

}  // namespace qivra::editor::DocumentEditor
