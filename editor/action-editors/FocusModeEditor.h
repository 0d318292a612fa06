#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::FocusModeEditor {

// The Focus form over the plugin's resolved code (0 toggle, 1 on, 2 off,
// 3 a mode by name): showing writes the code and its name when
// "actionType" does not read as it; a pick writes both.
FormRules rules();

}  // namespace qivra::editor::FocusModeEditor
