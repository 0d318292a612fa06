#pragma once

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::ConditionalEditor {

// The condition form: the picker is the condition as the plugin reads it
// (none marked outside 0 to 7), its operand rows follow it, a pick writes
// "conditionType" alone, showing writes nothing. For the day condition the
// choices are the days, Sunday first (stored 1 to 7).
FormRules rules();

}  // namespace qivra::editor::ConditionalEditor
