#include "mcp/tools/ScreenCaptureRules.h"

#include <algorithm>
#include <cmath>

#include "mcp/tools/ToolNumbers.h"
#include "models/json/Base64.h"

namespace qivra::mcp {

std::optional<platform::ScreenRect> clippedToDisplays(const platform::ScreenRect& area,
                                                      const platform::Screen& screen) {
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height) || !(area.width > 0) || !(area.height > 0))
        return std::nullopt;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& display : screen.screens()) {
        const auto& frame = display.frame;
        const double x0 = std::max(area.x, frame.x), y0 = std::max(area.y, frame.y);
        const double x1 = std::min(area.maxX(), frame.maxX());
        const double y1 = std::min(area.maxY(), frame.maxY());
        if (!(x1 > x0) || !(y1 > y0)) continue;
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    if (!(right > left) || !(bottom > top)) return std::nullopt;
    left = std::floor(left);
    top = std::floor(top);
    return platform::ScreenRect{left, top, std::ceil(right) - left, std::ceil(bottom) - top};
}

CaptureOutcome captureByRules(const ToolArguments& arguments, platform::ScreenCapture& capture,
                              const platform::Screen& screen) {
    CaptureOutcome outcome;
    if (const auto id = intArgument("window_id", arguments)) {
        outcome.window = true;
        outcome.windowId = *id;
        if (*id < 0 || *id > largestWindowNumber) return outcome;
        outcome.image = capture.captureWindow(static_cast<std::uint64_t>(*id));
        if (outcome.image && outcome.image->width < 2) outcome.image.reset();
        return outcome;
    }
    std::optional<platform::ScreenRect> area;
    if (const auto region = objectArgument("region", arguments)) {
        area = clippedToDisplays(
            {doubleArgument("x", *region).value_or(0), doubleArgument("y", *region).value_or(0),
             doubleArgument("width", *region).value_or(100),
             doubleArgument("height", *region).value_or(100)},
            screen);
    } else {
        area = clippedToDisplays({-1e9, -1e9, 2e9, 2e9}, screen);
    }
    if (area) outcome.image = capture.captureArea(*area);
    return outcome;
}

std::string base64Text(const std::string& bytes) {
    return base64Encode(Bytes(bytes.begin(), bytes.end()));
}

}  // namespace qivra::mcp
