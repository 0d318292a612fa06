#pragma once

namespace qivra::platform {

// What the desktop lets this process do beyond the accessibility trust
// check: capture the screen, and switch the accessibility bus on. Workers
// only: both may wait on the display or the session bus.
class DesktopPermissions {
public:
    virtual ~DesktopPermissions() = default;
    // A display answers and a capture of its root window works.
    virtual bool canCaptureScreen() = 0;
    // Asks the desktop to turn assistive technologies on; whether it took.
    virtual bool enableAccessibilityBus() = 0;
};

}  // namespace qivra::platform
