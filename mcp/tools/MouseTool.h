#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "mcp/ToolResults.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/screen/Screen.h"
#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// click, mouse_move, mouse_drag and mouse_scroll: real pointer events at
// desktop coordinates (top-left origin of the first screen). An event the
// desktop did not take ends the call with the synthesizer's reason. The actuation
// queue only (one at a time, waits on the calling thread).
class MouseTool {
public:
    struct Setup {
        platform::PointerSynth& pointer;
        platform::Sleeper& sleeper;
        // The outer frame of window `id`, or nothing when there is none.
        std::function<std::optional<platform::ScreenRect>(std::int64_t id)> windowFrame;
    };

    explicit MouseTool(Setup setup) : setup_(std::move(setup)) {}

    ToolResult click(const ToolArguments& arguments);
    ToolResult mouseMove(const ToolArguments& arguments);
    ToolResult mouseDrag(const ToolArguments& arguments);
    ToolResult mouseScroll(const ToolArguments& arguments);

private:
    platform::PostResult post(const platform::PointerEvent& event);
    // "Could not <what>: <the synthesizer's reason>", a TOOL_FAILED error.
    static ToolResult failed(std::string_view what, const platform::PostResult& result);
    void wait(double seconds);

    Setup setup_;
};

}  // namespace qivra::mcp
