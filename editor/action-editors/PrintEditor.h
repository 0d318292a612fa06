#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::PrintEditor {

// Showing writes the resolved command and its name every time; a code
// outside the table is written alone (naming it "default" would make a
// failing command set the default printer).
FormRules rules();

}  // namespace qivra::editor::PrintEditor
