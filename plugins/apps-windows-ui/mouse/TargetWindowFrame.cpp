#include "plugins/apps-windows-ui/mouse/TargetWindowFrame.h"

#include <algorithm>

namespace qivra::plugins {

std::optional<AXFrame> workspaceTargetWindowFrame(const platform::Workspace& workspace,
                                                  FrontApplicationRecord& record,
                                                  std::int64_t coordSystem) {
    if (coordSystem != 2 && coordSystem != 3) return std::nullopt;
    const auto application = frontUserApplication(workspace, record);
    if (!application) return std::nullopt;
    const auto windows = workspace.windows(application->pid);
    if (windows.empty()) return std::nullopt;
    // Front to back: without an active window the frontmost stands for it.
    const auto active = std::find_if(windows.begin(), windows.end(),
                                     [](const platform::WorkspaceWindow& w) { return w.active; });
    const auto& frame = (active != windows.end() ? *active : windows.front()).frame;
    return AXFrame{frame.x, frame.y, frame.width, frame.height};
}

}  // namespace qivra::plugins
