#include "platform/linux/AtspiWindows.h"

#include <cmath>

namespace qivra::platform {

namespace {

// Toolkits round the client area; a few pixels apart is the same window.
constexpr double sameAreaSlack = 2;

bool covers(const ScreenRect& a, const ScreenRect& b) {
    return std::abs(a.x - b.x) <= sameAreaSlack && std::abs(a.y - b.y) <= sameAreaSlack &&
           std::abs(a.width - b.width) <= sameAreaSlack &&
           std::abs(a.height - b.height) <= sameAreaSlack;
}

}  // namespace

std::optional<WorkspaceWindow> matchingWindow(const Workspace& workspace, std::int32_t pid,
                                              const std::optional<ScreenRect>& extents,
                                              std::string_view title) {
    if (pid <= 0) return std::nullopt;
    const auto windows = workspace.windows(pid);
    if (extents)
        for (const auto& window : windows)
            if (covers(window.client, *extents)) return window;
    if (!title.empty())
        for (const auto& window : windows)
            if (window.title == title) return window;
    if (windows.size() == 1) return windows.front();
    return std::nullopt;
}

bool isWindowButton(std::string_view name) {
    return name == "AXCloseButton" || name == "AXMinimizeButton" || name == "AXZoomButton";
}

AXValue windowButtonAttribute(const WindowButtonElement& button, std::string_view name) {
    if (name == "AXRole") return std::string("AXButton");
    if (name == "AXSubrole") return button.name;
    if (name == "AXEnabled") return true;
    return {};
}

AXStatus pressWindowButton(Workspace& workspace, const WindowButtonElement& button,
                           std::string_view action) {
    if (action != "AXPress" && action != "AXPick") return AXStatus::actionUnsupported;
    bool done = false;
    if (button.name == "AXCloseButton")
        done = workspace.closeWindow(button.window);
    else if (button.name == "AXMinimizeButton")
        done = workspace.setWindowMinimized(button.window, true);
    else
        done = workspace.toggleWindowZoomed(button.window);
    return done ? AXStatus::success : AXStatus::failure;
}

}  // namespace qivra::platform
