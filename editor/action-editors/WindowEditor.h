#pragma once

#include <optional>
#include <string>

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::WindowEditor {

// The names written beside codes 0 to 25; none for any other code.
std::optional<std::string> subActionName(std::int64_t code);
std::string commandHelp(std::int64_t code);
// The keys the width and height fields of "Resize to Screen" bind to: the
// first the plugin reads that holds a number ("widthPercent", "width",
// "XValue"; the same for the height), else "width" and "height".
std::pair<std::string, std::string> screenPercentKeys(const ActionData& data);
// The current command is the plugin's reading; showing brings
// "actionType" and "subAction" to it.
FormRules rules();

}  // namespace qivra::editor::WindowEditor
