#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::NetworkEditor {

// "switchLocation" (1, and any code outside the table), "locationsMenu"
// (2), "mount" (3).
std::string subActionName(std::int64_t code);
// Showing writes nothing while "actionType" reads as the command the plugin
// resolves; else the command and its name (a code outside the table alone).
FormRules rules();

}  // namespace qivra::editor::NetworkEditor
