#pragma once

#include <vector>

#include "platform/statusbar/StatusBar.h"
#include "platform/workspace/Workspace.h"

namespace qivra::app {

// The tray's "Running Applications": the regular programs other than this
// product, by name ignoring case, each with its icon; choosing one brings
// it to the front (its hidden windows shown again). "No running
// applications" alone when there are none. Main thread only.
std::vector<platform::MenuEntry> runningApplicationEntries(platform::Workspace& workspace);

}  // namespace qivra::app
