// Scrolling the front window: through its scroll bars where it shows them,
// else with the mouse wheel.
#include <algorithm>
#include <limits>

#include "plugins/apps-windows-ui/windows/WindowPlugin.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

using platform::AXElement;
using platform::PointerEvent;

namespace {

constexpr std::int64_t largestDelta = std::numeric_limits<std::int32_t>::max();

}  // namespace

AXElement WindowPlugin::scrollBar(const AXElement& window, bool vertical) {
    const auto children = axElementArray(ax_, window, "AXChildren");
    for (const auto& child : children)
        if (axStringAttribute(ax_, child, "AXRole") == "AXScrollArea")
            if (auto bar = axElementAttribute(
                    ax_, child, vertical ? "AXVerticalScrollBar" : "AXHorizontalScrollBar"))
                return bar;
    const std::string orientation = vertical ? "AXVerticalOrientation" : "AXHorizontalOrientation";
    for (const auto& child : children)
        if (axStringAttribute(ax_, child, "AXRole") == "AXScrollBar" &&
            axStringAttribute(ax_, child, "AXOrientation") == orientation)
            return child;
    return nullptr;
}

PluginResult WindowPlugin::scrollWheel(bool vertical, std::int64_t amount) {
    PointerEvent event;
    event.kind = PointerEvent::Kind::scroll;
    const auto delta = static_cast<std::int32_t>(std::clamp(amount, -largestDelta, largestDelta));
    // Down and left are negative, as on a wheel.
    if (vertical)
        event.wheelY = -delta;
    else
        event.wheelX = delta;
    if (auto scrolled = pointer_.post(event); !scrolled)
        return PluginResult::failure(scrolled.explaining(scrollFailed));
    return PluginResult::success();
}

PluginResult WindowPlugin::scrollBySteps(std::int64_t code, const AXElement& window,
                                         const AnyCodableMap& data) {
    const bool vertical = code == 15 || code == 16;
    const bool backward = code == 16 || code == 20;
    // Held so the wheel delta, twenty lines a page included, fits 32 bits.
    const std::int64_t count = std::clamp<std::int64_t>(
        firstInteger(data, {"scrollCount", "Count"}).value_or(1), 1, largestDelta / linesPerPage);
    const std::int64_t unit = firstInteger(data, {"scrollUnit", "Unit"}).value_or(0);
    if (const AXElement bar = scrollBar(window, vertical)) {
        if (unit == 2) {
            const double now = axNumberAttribute(ax_, bar, "AXValue").value_or(0);
            const double step = static_cast<double>(count) / 100;
            ax_.setAttribute(bar, "AXValue", std::clamp(now + (backward ? -step : step), 0.0, 1.0));
            return PluginResult::success();
        }
        const char* part = unit == 1 ? (backward ? "AXDecrementPage" : "AXIncrementPage")
                                     : (backward ? "AXDecrementArrow" : "AXIncrementArrow");
        if (const AXElement button = childWithSubrole(bar, part)) {
            const std::int64_t presses = std::min(count, maxPresses);
            for (std::int64_t press = 0; press < presses; ++press)
                ax_.performAction(button, "AXPress");
            return PluginResult::success();
        }
    }
    const std::int64_t lines = unit == 1 ? count * linesPerPage : count;
    return scrollWheel(vertical, backward ? -lines : lines);
}

PluginResult WindowPlugin::scrollToEnd(std::int64_t code, const AXElement& window) {
    const bool vertical = code == 17 || code == 18;
    const bool toEnd = code == 17 || code == 21;
    if (const AXElement bar = scrollBar(window, vertical)) {
        ax_.setAttribute(bar, "AXValue", toEnd ? 1.0 : 0.0);
        return PluginResult::success();
    }
    return scrollWheel(vertical, toEnd ? linesToEnd : -linesToEnd);
}

}  // namespace qivra::plugins
