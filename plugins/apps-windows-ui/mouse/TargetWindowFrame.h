#pragma once

#include <cstdint>
#include <optional>

#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {

// The frame a mouse command in coordinate system 2 (the front window) or 3
// (the focused window) measures from, as the window manager keeps it: the
// outer frame of the front user application's active window, else of its
// frontmost one. That is the frame the accessibility bus gives the plugin
// for the same window, so a location picked here is the place the command
// later reaches. None for another system, without a user application or
// without a window. Main thread.
std::optional<AXFrame> workspaceTargetWindowFrame(const platform::Workspace& workspace,
                                                  FrontApplicationRecord& record,
                                                  std::int64_t coordSystem);

}  // namespace qivra::plugins
