#pragma once

#include <cstdint>

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::KeyShortcutEditor {

// The integer reading of "actionType", else 1: chooses the explanation.
std::int64_t currentCommand(const ActionData& data);
// The map in the form's keys, as the plugin reads it ("actionType",
// "keycode", "modifiers", "hasKey"; the older single flags folded into
// "modifiers" and removed), or nothing when it already is.
std::optional<ActionData> normalizeCommand(const ActionData& data);
// A modifier checkbox: on when `mask` is set in "modifiers" (a negative or
// missing mask reads as none).
bool hasModifier(const ActionData& data, std::uint64_t mask);
ActionData withModifier(ActionData data, std::uint64_t mask, bool on);
// The picker writes "actionType" alone.
FormRules rules();

}  // namespace qivra::editor::KeyShortcutEditor
