#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/ChildProcess.h"

namespace qivra::testing {

// The session's accessibility bus (at-spi2-core's launcher), started for one
// test and stopped with it. The constructor waits, up to `seconds`, until the
// bus owns its name on the session bus, so whatever starts next finds it.
class AccessibilityBus {
public:
    explicit AccessibilityBus(int seconds = 30)
        : launcher_({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!(ready_ = hasOwner()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // Whether the bus answered in time.
    bool ready() const { return ready_; }

private:
    static bool hasOwner() {
        return std::system(
                   "dbus-send --session --print-reply --dest=org.freedesktop.DBus "
                   "/org/freedesktop/DBus org.freedesktop.DBus.GetNameOwner "
                   "string:org.a11y.Bus >/dev/null 2>&1") == 0;
    }

    ChildProcess launcher_;
    bool ready_ = false;
};

}  // namespace qivra::testing
