#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::MessageEditor {

// One command: showing writes "actionType" 1 and "subAction" "show" only
// when "actionType" has no integer reading.
FormRules rules();

}  // namespace qivra::editor::MessageEditor
