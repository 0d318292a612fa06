#pragma once

#include "platform/time/Clock.h"
#include "platform/time/MonotonicClock.h"

namespace qivra::mcp {

// What the server's own tools use of the system, chosen in the program's
// main (tests hand simulated ones). A seam left out makes its tools answer
// that they are not available; clocks left out are the system's.
struct ToolSeams {
    const platform::MonotonicClock* clock = nullptr;
    const platform::Clock* wallClock = nullptr;
};

}  // namespace qivra::mcp
