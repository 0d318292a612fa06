#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::FinderWindowEditor {

// The file manager window form: the picker writes "actionType" alone;
// showing fills it in only when missing (the older "Action", else a
// selection name under "subAction" gives 2, anything else 1).
FormRules rules();

}  // namespace qivra::editor::FinderWindowEditor
