#include "mcp/tools/MouseTool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "mcp/tools/ToolNumbers.h"

namespace qivra::mcp {

namespace {

using platform::MouseButton;
using platform::PointerEvent;
using platform::ScreenPoint;

// A point the desktop can take: each coordinate held to the 32-bit range
// the display server's requests carry.
ScreenPoint eventPoint(double x, double y) {
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    return {std::clamp(x, -limit, limit), std::clamp(y, -limit, limit)};
}

std::string pointText(double x, double y) {
    return "(" + truncatedText(x) + ", " + truncatedText(y) + ")";
}

MouseButton buttonOf(const ToolArguments& arguments) {
    return stringArgument("button", arguments) == "right" ? MouseButton::right : MouseButton::left;
}

std::int32_t wheelLines(const ToolArguments& arguments, std::string_view key) {
    const auto lines = intArgument(key, arguments).value_or(0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        lines, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

platform::PostResult MouseTool::post(const PointerEvent& event) {
    return setup_.pointer.post(event);
}

ToolResult MouseTool::failed(std::string_view what, const platform::PostResult& result) {
    return toolErrorResult(result.explaining("Could not " + std::string(what)), "TOOL_FAILED");
}

void MouseTool::wait(double seconds) {
    setup_.sleeper.sleepFor(platform::seconds(seconds));
}

ToolResult MouseTool::click(const ToolArguments& arguments) {
    auto x = doubleArgument("x", arguments);
    auto y = doubleArgument("y", arguments);
    if (!x || !y)
        return toolErrorResult(
            "Required parameters: x, y (screen coordinates, or window-relative with window_id)",
            "INVALID_ARGS");
    if (const auto id = intArgument("window_id", arguments)) {
        const auto frame = *id >= 0 && *id <= largestWindowNumber && setup_.windowFrame
                               ? setup_.windowFrame(*id)
                               : std::nullopt;
        if (!frame)
            return toolErrorResult("Window id " + std::to_string(*id) + " not found",
                                   "WINDOW_NOT_FOUND");
        *x += frame->x;
        *y += frame->y;
    }
    const MouseButton button = buttonOf(arguments);
    const std::string label = stringArgument("button", arguments).value_or("left");
    const std::int64_t count = intArgument("click_count", arguments).value_or(1);
    const ScreenPoint at = eventPoint(*x, *y);
    if (auto moved = post({PointerEvent::Kind::move, at}); !moved) return failed("click", moved);
    wait(0.05);
    for (std::int64_t k = 1; k <= count; ++k) {
        if (k > 1) wait(0.05);
        const int state = static_cast<int>(std::min<std::int64_t>(k, 1 << 30));
        if (auto down = post({PointerEvent::Kind::buttonDown, at, button, state}); !down)
            return failed("click", down);
        wait(0.02);
        if (auto up = post({PointerEvent::Kind::buttonUp, at, button, state}); !up)
            return failed("click", up);
    }
    const std::string prefix = count >= 2 ? std::to_string(count) + "× " : "";
    return toolTextResult(prefix + label + "-click at " + pointText(*x, *y));
}

ToolResult MouseTool::mouseMove(const ToolArguments& arguments) {
    const auto x = doubleArgument("x", arguments);
    const auto y = doubleArgument("y", arguments);
    if (!x || !y) return toolErrorResult("Required parameters: x, y", "TOOL_FAILED");
    if (auto moved = post({PointerEvent::Kind::move, eventPoint(*x, *y)}); !moved)
        return failed("move the mouse", moved);
    return toolTextResult("Mouse moved to " + pointText(*x, *y));
}

ToolResult MouseTool::mouseDrag(const ToolArguments& arguments) {
    const auto fromX = doubleArgument("from_x", arguments);
    const auto fromY = doubleArgument("from_y", arguments);
    const auto toX = doubleArgument("to_x", arguments);
    const auto toY = doubleArgument("to_y", arguments);
    if (!fromX || !fromY || !toX || !toY)
        return toolErrorResult("Required parameters: from_x, from_y, to_x, to_y", "TOOL_FAILED");
    const MouseButton button = buttonOf(arguments);
    if (auto down = post({PointerEvent::Kind::buttonDown, eventPoint(*fromX, *fromY), button});
        !down)
        return failed("drag", down);
    wait(0.05);
    constexpr int steps = 20;
    ScreenPoint reached = eventPoint(*fromX, *fromY);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const ScreenPoint next =
            eventPoint(*fromX + (*toX - *fromX) * t, *fromY + (*toY - *fromY) * t);
        if (auto moved = post({PointerEvent::Kind::drag, next, button}); !moved) {
            // The button is let go where the drag stopped, not left held.
            post({PointerEvent::Kind::buttonUp, reached, button});
            return failed("drag", moved);
        }
        reached = next;
        wait(0.01);
    }
    if (auto up = post({PointerEvent::Kind::buttonUp, eventPoint(*toX, *toY), button}); !up)
        return failed("drag", up);
    return toolTextResult("Dragged from " + pointText(*fromX, *fromY) + " to " +
                          pointText(*toX, *toY));
}

ToolResult MouseTool::mouseScroll(const ToolArguments& arguments) {
    const std::int32_t dy = wheelLines(arguments, "delta_y");
    const std::int32_t dx = wheelLines(arguments, "delta_x");
    const auto x = doubleArgument("x", arguments);
    const auto y = doubleArgument("y", arguments);
    if (x && y) {
        if (auto moved = post({PointerEvent::Kind::move, eventPoint(*x, *y)}); !moved)
            return failed("scroll", moved);
        wait(0.05);
    }
    PointerEvent scroll;
    scroll.kind = PointerEvent::Kind::scroll;
    scroll.wheelY = dy;
    scroll.wheelX = dx;
    if (auto scrolled = post(scroll); !scrolled) return failed("scroll", scrolled);
    return toolTextResult("Scrolled (dy: " + std::to_string(dy) + ", dx: " + std::to_string(dx) +
                          ")");
}

}  // namespace qivra::mcp
