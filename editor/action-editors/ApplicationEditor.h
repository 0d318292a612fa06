#pragma once

#include <string>

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::ApplicationEditor {

// The command as the plugin reads it: "actionType", else the older
// "Action", else 1.
std::int64_t currentCommand(const ActionData& data);
// An application chosen in a row: its desktop entry's path; the target row
// (`target`) also stores the entry's name without ".desktop" as "appName".
ActionData withApplication(ActionData data, const std::string& path, bool target);
// Showing fills in "actionType" when the map has none; the picker writes
// "actionType" alone.
FormRules rules();

}  // namespace qivra::editor::ApplicationEditor
