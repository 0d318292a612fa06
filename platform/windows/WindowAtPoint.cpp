#include "platform/windows/WindowAtPoint.h"

namespace qivra::platform {

bool contains(const ScreenRect& frame, ScreenPoint point) {
    return point.x >= frame.x && point.x < frame.maxX() && point.y >= frame.y &&
           point.y < frame.maxY();
}

std::optional<ServerWindow> windowTakingPointerAt(const WindowServer& windows, ScreenPoint point) {
    const auto listed = windows.onScreenWindows();
    if (!listed) return std::nullopt;
    for (const auto& window : *listed) {
        if (window.pid <= 0 || (window.alpha && *window.alpha <= 0) || !window.takesPointer ||
            !contains(window.frame, point))
            continue;
        return window;
    }
    return std::nullopt;
}

}  // namespace qivra::platform
