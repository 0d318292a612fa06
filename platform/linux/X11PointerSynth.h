#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/Environment.h"
#include "platform/pointer/PointerSynth.h"

namespace qivra::platform {

class X11Connection;

// Pointer synthesis in an X11 session through the XTEST extension, on a
// connection of its own (made afresh when the server restarts or the display
// appears later). Points are root-window pixels. A button goes down or up
// only once the server reports the pointer at the event's point, so a press
// never lands where the pointer was a moment before, and `post` returns once
// the server shows the button pressed or released, so a window manager's
// click-to-focus grab has let it through before the next. X counts multiple
// clicks by their timing: the click count is not sent. A drag is a plain
// motion (the server tracks the held button); a scroll clicks the wheel
// buttons once per line; points beyond X's 16-bit coordinates are refused.
// Callable from any thread.
class X11PointerSynth final : public PointerSynth {
public:
    explicit X11PointerSynth(Environment environment = processEnvironment());
    ~X11PointerSynth() override;

    SeamStatus status() const override;
    // X coordinates are 16-bit.
    static constexpr double maxCoordinate = 32767;

    PostResult post(const PointerEvent& event) override;
    // XQueryPointer on the root window.
    std::optional<ScreenPoint> location() const override;

private:
    // The live connection with XTEST; nothing without one. Mutex held.
    X11Connection* connect() const;
    // Why there is no connection with XTEST. Mutex held.
    std::string unreachable() const;

    const Environment environment_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<X11Connection> connection_;
    mutable bool hasXTest_ = false;
};

}  // namespace qivra::platform
