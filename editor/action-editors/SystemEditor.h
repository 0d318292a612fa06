#pragma once

#include <optional>
#include <string>

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::SystemEditor {

// A command name of the picker's table in "subAction", else the integer
// reading of "actionType" (any number), else the plugin's reading (the
// older "Action"; restart).
std::int64_t commandIndex(const ActionData& data);
// The name of a picker code; none for a code the picker lacks.
std::optional<std::string> subActionName(std::int64_t code);
std::string commandHelp(std::int64_t code);
// Showing brings "actionType" and "subAction" to the current command;
// a code without a name is written as "actionType" alone.
FormRules rules();

}  // namespace qivra::editor::SystemEditor
