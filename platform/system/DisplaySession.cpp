#include "platform/system/DisplaySession.h"

namespace qivra::platform {

std::optional<std::string> displaySessionLimit(const Environment& environment) {
    if (environment("XDG_SESSION_TYPE") == "wayland" || environment("WAYLAND_DISPLAY"))
        return waylandLimitText;
    return std::nullopt;
}

}  // namespace qivra::platform
