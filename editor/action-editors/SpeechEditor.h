#pragma once

#include "editor/action-editors/CommandHelp.h"
#include "editor/action-editors/FormRules.h"

namespace qivra::editor::SpeechEditor {

// The speech form names its command by "subAction" alone and never writes
// "actionType": the picker's values are the plugin's codes of its eleven
// names. Showing writes the canonical name the plugin runs; a name that is
// no command (a different case) reads as "speak".
FormRules rules();

}  // namespace qivra::editor::SpeechEditor
