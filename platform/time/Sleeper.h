#pragma once

#include <stop_token>

#include "platform/time/Clock.h"

namespace qivra::platform {

// Waits on worker threads. Never call it on the main thread.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    // Returns true after the full duration, false when `stop` was requested
    // (or the loop is shutting down) first.
    virtual bool sleepFor(Duration duration, std::stop_token stop = {}) = 0;
};

}  // namespace qivra::platform
