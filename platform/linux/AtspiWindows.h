#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/accessibility/Accessibility.h"
#include "platform/workspace/Workspace.h"

namespace qivra::platform {

// The window manager's side of an application's AT-SPI windows: toolkits
// report only the client area of a window and cannot move, minimize or
// close it, so those go to the workspace's window of the same application.

// The window of `pid` that an AT-SPI top-level with these extents (screen
// coordinates of the client area) and this title stands for: the one whose
// client area it covers, else the one with its title, else the only one.
std::optional<WorkspaceWindow> matchingWindow(const Workspace& workspace, std::int32_t pid,
                                              const std::optional<ScreenRect>& extents,
                                              std::string_view title);

// A title-bar button of a window, which the window manager draws: role
// "AXButton", subrole the button's name ("AXCloseButton", "AXMinimizeButton",
// "AXZoomButton").
struct WindowButtonElement final : AXElementData {
    WindowButtonElement(std::uint64_t window, std::int32_t pid, std::string name)
        : window(window), pid(pid), name(std::move(name)) {}
    std::uint64_t window;
    std::int32_t pid;
    std::string name;
};

// Whether `name` is one of the window buttons a window manager draws here
// (no toolbar or full-screen button).
bool isWindowButton(std::string_view name);
AXValue windowButtonAttribute(const WindowButtonElement& button, std::string_view name);
// "AXPress": closes, minimizes or zooms the window.
AXStatus pressWindowButton(Workspace& workspace, const WindowButtonElement& button,
                           std::string_view action);

}  // namespace qivra::platform
