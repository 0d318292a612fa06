#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::AppleScriptEditor {

// 1 runs the typed script, 2 a script file; any other stored number is
// shown as it is (no option).
std::int64_t runMode(const ActionData& data);
// The note is the script host's word on user scripts when it cannot run them.
FormRules rules();

}  // namespace qivra::editor::AppleScriptEditor
