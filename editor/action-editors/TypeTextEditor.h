#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::TypeTextEditor {

// 1 custom text, 2 date and time, 3 file contents, 4 clipboard:
// "actionType", else the older "Action", else 1.
std::int64_t currentSource(const ActionData& data);
// The map after picking `source`: "actionType" alone, and a switch to the
// date source fills in a missing or empty "dateFormat".
ActionData pickSource(const ActionData& data, std::int64_t source);
// Showing writes nothing.
FormRules rules();

}  // namespace qivra::editor::TypeTextEditor
