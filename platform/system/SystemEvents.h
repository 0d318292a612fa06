#pragma once

#include <functional>

#include "platform/Backend.h"

namespace qivra::platform {

// What the system announces: the computer is about to sleep, has woken, is
// about to power off (shut down or restart), or its network configuration
// changed (whether the network is now usable is for the listener to find out).
enum class SystemNotice { willSleep, didWake, willPowerOff, networkChanged };

// The system's power and network notices. While started, the backend may
// hold back sleep and power-off for a moment so the listener can act; it
// lets them go on at `releaseDelay`, or by itself after a few seconds. Main
// thread only; notices are delivered there.
class SystemEvents {
public:
    virtual ~SystemEvents() = default;
    // Unavailable when the system's services cannot be reached; then no
    // notice ever comes.
    virtual SeamStatus status() const = 0;
    // Delivers every notice to `handler` until stop; replaces an earlier handler.
    virtual void start(std::function<void(SystemNotice)> handler) = 0;
    virtual void stop() = 0;
    // The listener is done with the last sleep or power-off notice.
    virtual void releaseDelay() = 0;
};

}  // namespace qivra::platform
