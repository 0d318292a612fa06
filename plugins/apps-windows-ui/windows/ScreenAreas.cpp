#include "plugins/apps-windows-ui/windows/ScreenAreas.h"

#include <algorithm>

namespace qivra::plugins {

namespace {

double overlap(double a, double aLength, double b, double bLength) {
    return std::max(0.0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

}  // namespace

std::vector<ScreenGeometry> screenGeometries(const platform::Screen* screen) {
    std::vector<ScreenGeometry> out;
    if (!screen) return out;
    const auto all = screen->screens();
    if (all.empty()) return out;
    const double top = all.front().frame.maxY();
    const auto flipped = [&](const platform::ScreenRect& rect) {
        return Rect{rect.x, top - rect.maxY(), rect.width, rect.height};
    };
    for (const auto& info : all)
        out.push_back({flipped(info.frame), flipped(info.visibleFrame)});
    return out;
}

std::optional<ScreenGeometry> screenShowing(const Rect& frame,
                                            const std::vector<ScreenGeometry>& screens) {
    if (screens.empty()) return std::nullopt;
    // The frame in the screens' bottom-left space.
    const double top = screens.front().frame.maxY();
    const Rect flipped{frame.x, top - frame.maxY(), frame.width, frame.height};
    const auto area = [&](const ScreenGeometry& screen) {
        return overlap(screen.frame.x, screen.frame.width, flipped.x, flipped.width) *
               overlap(screen.frame.y, screen.frame.height, flipped.y, flipped.height);
    };
    const ScreenGeometry* best = &screens.front();
    double bestArea = area(*best);
    for (const auto& screen : screens)
        if (const double shown = area(screen); shown > bestArea) {
            best = &screen;
            bestArea = shown;
        }
    return *best;
}

std::optional<platform::ScreenRect> desktopBounds(const platform::Screen* screen) {
    if (!screen) return std::nullopt;
    const auto all = screen->screens();
    if (all.empty()) return std::nullopt;
    double left = all.front().frame.x, top = all.front().frame.y;
    double right = all.front().frame.maxX(), bottom = all.front().frame.maxY();
    for (const auto& info : all) {
        left = std::min(left, info.frame.x);
        top = std::min(top, info.frame.y);
        right = std::max(right, info.frame.maxX());
        bottom = std::max(bottom, info.frame.maxY());
    }
    return platform::ScreenRect{left, top, right - left, bottom - top};
}

}  // namespace qivra::plugins
