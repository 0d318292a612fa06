#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::ClipboardEditor {

// "actionType", else the older "Action", else 1: as the plugin reads it.
std::int64_t currentCommand(const ActionData& data);
// Showing writes nothing; the picker writes "actionType" alone.
FormRules rules();

}  // namespace qivra::editor::ClipboardEditor
