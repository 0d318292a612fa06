#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::JavaScriptEditor {

// The JavaScript form: the script and two switches, always shown; showing
// writes nothing, and there is no picker.
FormRules rules();

}  // namespace qivra::editor::JavaScriptEditor
