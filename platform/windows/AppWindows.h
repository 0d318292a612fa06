#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/workspace/Workspace.h"

namespace qivra::platform {

// The application's own top-level windows, and how the application takes
// part in the desktop. Linux has no Dock: the activation policy is kept as
// state for the parts that ask, and changes nothing on screen. Main thread
// only.
class AppWindows {
public:
    struct Window {
        std::uint64_t id = 0;
        std::string title;
        bool visible = false;
        // A dialog that holds the application until the user answers it.
        bool modal = false;
        bool operator==(const Window&) const = default;
    };

    virtual ~AppWindows() = default;
    // Every top-level window, hidden ones included, in stacking order.
    virtual std::vector<Window> windows() const = 0;
    // Hides the window, keeping it for a later `bringForward`.
    virtual void orderOut(std::uint64_t id) = 0;
    // Shows the window, raises it and asks the window manager to give it the
    // keyboard (_NET_ACTIVE_WINDOW on X11).
    virtual void bringForward(std::uint64_t id) = 0;
    // Brings the application forward (its most recent window).
    virtual void activateApplication() = 0;
    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
};

}  // namespace qivra::platform
