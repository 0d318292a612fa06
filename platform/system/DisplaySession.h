#pragma once

#include <optional>
#include <string>

#include "platform/Environment.h"

namespace qivra::platform {

// What a Wayland session leaves of this product's reach: its hotkeys and
// typing go through X11, which sees only the windows XWayland shows.
inline constexpr const char* waylandLimitText =
    "Wayland session: hotkeys and typing reach only X11 (XWayland) windows.";

// `waylandLimitText` when the session is Wayland (XDG_SESSION_TYPE says so,
// or WAYLAND_DISPLAY is set), else none.
std::optional<std::string> displaySessionLimit(const Environment& environment);

}  // namespace qivra::platform
