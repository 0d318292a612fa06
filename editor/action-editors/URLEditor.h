#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::URLEditor {

// 1 open a URL, 2 compose mail: the integer reading of "actionType", else
// the plugin's reading (the older "Action", a mail name), else 1.
std::int64_t currentCommand(const ActionData& data);
// Showing brings older parameters into the form's keys: the command number,
// a mail address kept under "url", and an application kept by name under
// "application" (resolved through the workspace's desktop entries).
FormRules rules();

}  // namespace qivra::editor::URLEditor
