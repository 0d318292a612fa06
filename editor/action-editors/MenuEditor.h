#pragma once

#include "editor/action-editors/CommandCodeTables.h"
#include "editor/action-editors/FormRules.h"

namespace qivra::editor::MenuEditor {

// The menu command form. Showing writes nothing while "actionType" reads as
// the command; else the command with "fullBar" (1) or "submenu" (2), and for
// a click the name already stored (else "click"). A command known only by
// the older "Action" keeps the command the plugin reads from it.
FormRules rules();

}  // namespace qivra::editor::MenuEditor
