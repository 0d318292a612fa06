#pragma once

#include "editor/action-editors/CommandHelp.h"
#include "editor/action-editors/FormRules.h"

namespace qivra::editor::QivraCommandsEditor {

// The form of the product's own commands over the plugin's resolved code
// (1-9): showing writes the code and its name when "actionType" does not
// read as it; a pick writes both.
FormRules rules();

}  // namespace qivra::editor::QivraCommandsEditor
