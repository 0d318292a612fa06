#pragma once

#include "mcp/ToolResults.h"
#include "mcp/tools/ScreenReaderTool.h"
#include "mcp/tools/WindowManagerTool.h"
#include "platform/time/MonotonicClock.h"
#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// wait_until: polls for a window (by title) or an element (by role, title,
// value) to appear or, with "negate", to go, until a deadline on the
// monotonic clock. Holds its thread while waiting (at most 120 s plus one
// poll); any thread.
class WaitTool {
public:
    struct Setup {
        const WindowManagerTool& windows;
        ScreenReaderTool& reader;
        platform::Sleeper& sleeper;
        const platform::MonotonicClock& clock;
    };
    explicit WaitTool(Setup setup)
        : windows_(setup.windows),
          screenReader_(setup.reader),
          sleeper_(setup.sleeper),
          clock_(setup.clock) {}

    ToolResult waitUntil(const ToolArguments& arguments);

private:
    const WindowManagerTool& windows_;
    ScreenReaderTool& screenReader_;
    platform::Sleeper& sleeper_;
    const platform::MonotonicClock& clock_;
};

}  // namespace qivra::mcp
