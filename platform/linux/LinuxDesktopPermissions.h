#pragma once

#include "platform/accessibility/DesktopPermissions.h"

namespace qivra::platform {

// Screen capture is an X display that answers and gives a 1x1 image of its
// root window; the accessibility bus is switched on through org.a11y.Status
// IsEnabled on the session bus (sd-bus).
class LinuxDesktopPermissions final : public DesktopPermissions {
public:
    bool canCaptureScreen() override;
    bool enableAccessibilityBus() override;
};

}  // namespace qivra::platform
