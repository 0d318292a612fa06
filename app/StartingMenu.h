#pragma once

#include <vector>

#include "platform/statusbar/StatusBar.h"

namespace qivra::app {

// The bolt's menu while the engine is still being made: one disabled line
// saying so.
std::vector<platform::MenuEntry> startingMenu();

}  // namespace qivra::app
