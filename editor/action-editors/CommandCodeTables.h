#pragma once

#include <cstdint>
#include <string>

#include "models/commands/Action.h"

namespace qivra::editor {

// The command code tables three forms carry themselves. Pure functions.
namespace InterfaceEditor {
// The name written beside a UI-element code: "setText" ... "wait"; "press"
// for 0 and every code outside the table.
std::string subActionName(std::int64_t code);
}  // namespace InterfaceEditor

namespace MenuEditor {
// 1 full menu bar, 2 submenu, 3 click an item: "subAction" by exact name,
// else the integer reading of "actionType" unchanged, else 3.
std::int64_t commandIndex(const ActionData& data);
}  // namespace MenuEditor

namespace PreferenceEditor {
// 1 open a settings pane, 2 the settings menu, 3 another preference tool:
// "subAction" by exact name, else the integer reading of "actionType", else 1.
std::int64_t commandIndex(const ActionData& data);
}  // namespace PreferenceEditor

}  // namespace qivra::editor
