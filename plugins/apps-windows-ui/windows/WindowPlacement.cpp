// Moving, sizing, centring and tiling the front window.
#include <algorithm>
#include <cmath>

#include "plugins/apps-windows-ui/accessibility/FrontWindow.h"
#include "plugins/apps-windows-ui/windows/ScreenAreas.h"
#include "plugins/apps-windows-ui/windows/WindowPlugin.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

using platform::AXElement;
using platform::AXStatus;

namespace {

Rect rectOf(const AXFrame& frame) {
    return {frame.x, frame.y, frame.width, frame.height};
}

// A centre flag: "centerH"/"centerV" as an integer or a boolean, else the
// older value key: missing is true, present is false only when it reads as 0.
bool centreFlag(const AnyCodableMap& data, std::string_view key, std::string_view olderKey) {
    if (const auto* value = parameter(data, key)) {
        if (value->kind() == AnyCodable::Kind::Bool) return *value->boolValue();
        if (value->kind() == AnyCodable::Kind::Int) return *value->intValue() != 0;
    }
    const auto* older = parameter(data, olderKey);
    if (!older) return true;
    const auto whole = older->intValue();
    return !(whole && *whole == 0);
}

}  // namespace

Rect WindowPlugin::visibleArea(const std::optional<AXFrame>& frame) {
    const auto screens = loop_.callOnMain([&] { return screenGeometries(screen_); });
    if (screens.empty()) return {};
    std::optional<ScreenGeometry> shown;
    if (frame) shown = screenShowing(rectOf(*frame), screens);
    return WindowTilingLayouts::axVisibleFrame(shown, screens.front(), screens);
}

PluginResult WindowPlugin::setPosition(const AXElement& window, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return PluginResult::failure(positionUnusable);
    if (ax_.setAttribute(window, "AXPosition", platform::ScreenPoint{x, y}) != AXStatus::success)
        return PluginResult::failure(moveFailed);
    return PluginResult::success();
}

PluginResult WindowPlugin::setSize(const AXElement& window, double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height)) return PluginResult::failure(sizeUnusable);
    if (ax_.setAttribute(window, "AXSize", platform::AXSize{width, height}) != AXStatus::success)
        return PluginResult::failure(resizeFailed);
    return PluginResult::success();
}

PluginResult WindowPlugin::moveAbsolute(const AXElement& window, const AnyCodableMap& data) {
    const double dx = numberValue(data, {"x", "XValue"}).value_or(0);
    const double dy = numberValue(data, {"y", "YValue"}).value_or(0);
    const auto corner = firstInteger(data, {"origin", "Origin"}).value_or(0);
    const auto frame = axFrame(ax_, window);
    if (!frame) return PluginResult::failure(positionUnreadable);
    const Rect v = visibleArea(frame);
    const double w = frame->width, h = frame->height;
    switch (corner) {
        case 1:
            return setPosition(window, v.maxX() - w - dx, v.minY() + dy);
        case 2:
            return setPosition(window, v.maxX() - w - dx, v.maxY() - h - dy);
        case 3:
            return setPosition(window, v.minX() + dx, v.maxY() - h - dy);
        default:
            return setPosition(window, v.minX() + dx, v.minY() + dy);
    }
}

PluginResult WindowPlugin::moveRelative(const AXElement& window, const AnyCodableMap& data) {
    const double dx = numberValue(data, {"x", "XValue"}).value_or(0);
    const double dy = numberValue(data, {"y", "YValue"}).value_or(0);
    const auto frame = axFrame(ax_, window);
    if (!frame) return PluginResult::failure(positionUnreadable);
    return setPosition(window, frame->x + dx, frame->y + dy);
}

PluginResult WindowPlugin::resize(std::int64_t code, const AXElement& window,
                                  const AnyCodableMap& data) {
    const auto corner = firstInteger(data, {"origin", "Origin"}).value_or(0);
    if (code == 10)
        return resizeAnchored(window, corner, numberValue(data, {"width", "XValue"}).value_or(0),
                              numberValue(data, {"height", "YValue"}).value_or(0));
    const auto frame = axFrame(ax_, window);
    if (!frame) return PluginResult::failure(sizeUnreadable);
    if (code == 11)
        return resizeAnchored(window, corner,
                              frame->width + numberValue(data, {"width", "XValue"}).value_or(0),
                              frame->height + numberValue(data, {"height", "YValue"}).value_or(0));
    const double fallback = code == 24 ? 100 : 0;
    const double p = numberValue(data, {"widthPercent", "width", "XValue"}).value_or(fallback);
    const double q = numberValue(data, {"heightPercent", "height", "YValue"}).value_or(fallback);
    if (code == 12)
        return resizeAnchored(window, corner, frame->width * p / 100, frame->height * q / 100);
    const Rect v = visibleArea(frame);
    return resizeAnchored(window, corner, v.width * p / 100, v.height * q / 100);
}

PluginResult WindowPlugin::resizeAnchored(const AXElement& window, std::int64_t corner,
                                          double width, double height) {
    const auto frame = axFrame(ax_, window);
    if (!frame) return PluginResult::failure(sizeUnreadable);
    // The size the window gets decides the shift, so the anchored corner
    // stays where it was even when the asked size is below the minimum.
    const double w = std::max(width, smallestSide);
    const double h = std::max(height, smallestSide);
    const double x = frame->x, y = frame->y;
    switch (corner) {
        case 0:
            break;
        case 1:
            setPosition(window, x - (w - frame->width), y);
            break;
        case 2:
            setPosition(window, x - (w - frame->width), y - (h - frame->height));
            break;
        case 3:
            setPosition(window, x, y - (h - frame->height));
            break;
        default:
            setPosition(window, x, y);
    }
    return setSize(window, w, h);
}

PluginResult WindowPlugin::center(const AXElement& window, const AnyCodableMap& data) {
    const bool horizontal = centreFlag(data, "centerH", "XValue");
    const bool vertical = centreFlag(data, "centerV", "YValue");
    const auto frame = axFrame(ax_, window);
    if (!frame) return PluginResult::failure(positionUnreadable);
    const Rect v = visibleArea(frame);
    const double x = horizontal ? v.minX() + (v.width - frame->width) * 0.5 : frame->x;
    const double y = vertical ? v.minY() + (v.height - frame->height) * 0.5 : frame->y;
    return setPosition(window, x, y);
}

PluginResult WindowPlugin::tile(const AnyCodableMap& data) {
    if (auto message = refusal()) return PluginResult::failure(*message);
    const auto position = tilePosition(data);
    if (!position) return PluginResult::failure(noTilePosition);
    const auto target = frontWindow();
    const auto frame = target ? axFrame(ax_, target->window) : std::nullopt;
    if (!frame) return PluginResult::failure(noFrontWindow);
    const Rect r =
        WindowTilingLayouts::frame(*position, visibleArea(frame), Size{frame->width, frame->height},
                                   WindowTilingLayouts::tileSpacing);
    // Both are attempted: a window that refuses one still gets the other.
    const bool sized = setSize(target->window, r.width, r.height).isSuccess();
    const bool placed = setPosition(target->window, r.x, r.y).isSuccess();
    if (!sized || !placed) return PluginResult::failure(placeFailed);
    return PluginResult::success();
}

}  // namespace qivra::plugins
