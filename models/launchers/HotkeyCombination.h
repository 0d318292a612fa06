#pragma once

#include <string>

#include "models/keys/HotkeyTrigger.h"
#include "models/keys/KeyCodeMap.h"

namespace qivra {

// The keys of a hotkey ("Ctrl+Shift+K"); with no modifiers the key code is
// read as a packed combination (flags above the low byte).
std::string hotkeyCombination(const HotkeyTrigger& hotkey, const KeyCodeMap& keys);

}  // namespace qivra
