#pragma once

#include <string>
#include <vector>

#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"

namespace qivra::editor {

// One line per hotkey that starts more than one active shortcut whose
// contexts overlap ("Ctrl+Alt+H starts “Say Hello” and “Open Mail”."), in
// store order. Contexts overlap when either shortcut has no active context
// (it runs everywhere) or both name one context; sequences are left out.
std::vector<std::string> hotkeyConflicts(const DataStore& store, const KeyCodeMap& keys);

}  // namespace qivra::editor
