#pragma once

#include <string>

#include "editor/action-editors/FormRules.h"

namespace qivra::editor::ShellCommandEditor {

// 1 runs the typed command, 2 a command file; any other stored number is
// shown as it is (no option).
std::int64_t runMode(const ActionData& data);
// The caption over the command box: the shell that runs it.
std::string commandCaption();
FormRules rules();

}  // namespace qivra::editor::ShellCommandEditor
