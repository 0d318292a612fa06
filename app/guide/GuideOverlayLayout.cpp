#include "app/guide/GuideOverlayLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Joined.h"

namespace qivra::app {
namespace {

// Coordinates beyond this are no desktop's: a reader's garbage.
constexpr double reach = 1e6;

bool sane(double value) {
    return std::isfinite(value) && std::abs(value) < reach;
}

}  // namespace

std::optional<platform::ScreenRect> GuideOverlayLayout::canvas(
    const std::vector<platform::ScreenInfo>& screens) {
    std::optional<platform::ScreenRect> united;
    for (const auto& screen : screens) {
        const auto& f = screen.frame;
        if (!united) {
            united = f;
            continue;
        }
        const double left = std::min(united->x, f.x), top = std::min(united->y, f.y);
        const double right = std::max(united->maxX(), f.maxX());
        const double bottom = std::max(united->maxY(), f.maxY());
        united = platform::ScreenRect{left, top, right - left, bottom - top};
    }
    return united;
}

std::optional<platform::ScreenRect> GuideOverlayLayout::usableFrame(
    const std::optional<platform::ScreenRect>& frame, const platform::ScreenRect& canvas) {
    if (!frame) return std::nullopt;
    const auto& r = *frame;
    if (!sane(r.x) || !sane(r.y) || !sane(r.width) || !sane(r.height)) return std::nullopt;
    if (r.width <= 1 || r.height <= 1) return std::nullopt;
    return platform::ScreenRect{r.x - canvas.x, r.y - canvas.y, r.width, r.height};
}

GuideOverlayScene GuideOverlayLayout::layout(const std::vector<platform::ScreenInfo>& screens,
                                             bool accessibilityGranted, bool screenRecordingGranted,
                                             const std::optional<GlobalUIObservation>& observation,
                                             bool narratorEnabled) {
    GuideOverlayScene scene;
    const auto whole = canvas(screens);
    if (!whole) return scene;
    scene.canvas = *whole;
    const double width = whole->width, height = whole->height;
    if (!accessibilityGranted) {
        scene.kind = GuideOverlayScene::Kind::permissionCard;
        scene.cardCentre = {std::max(180.0, width - 180), 90};
        return scene;
    }
    if (!observation) return scene;
    const auto& seen = *observation;
    if (!sane(seen.pointerLocation.x) || !sane(seen.pointerLocation.y)) return scene;
    scene.kind = GuideOverlayScene::Kind::marker;
    scene.pointer = {seen.pointerLocation.x - whole->x, seen.pointerLocation.y - whole->y};
    platform::ScreenPoint anchor = scene.pointer;
    if (const auto element = usableFrame(seen.frame, *whole)) {
        const double w = std::max(40.0, element->width + 10);
        const double h = std::max(34.0, element->height + 10);
        const double midX = element->x + element->width / 2,
                     midY = element->y + element->height / 2;
        scene.highlight = platform::ScreenRect{midX - w / 2, midY - h / 2, w, h};
        anchor = {element->maxX(), element->y};
    }
    scene.panelCentre = {std::min(std::max(190.0, width - 180), std::max(190.0, anchor.x + 190)),
                         std::min(std::max(110.0, height - 110), std::max(110.0, anchor.y - 40))};
    auto& panel = scene.panel;
    panel.title = seen.displayTitle();
    panel.appName = seen.appName;
    panel.role = humanizeAXName(seen.role);
    panel.path = platform::joined(seen.path, " > ");
    panel.hint = narratorEnabled ? aloudHint : hotkeyHint;
    if (!screenRecordingGranted) panel.screenRecordingNote = screenRecordingNote;
    return scene;
}

}  // namespace qivra::app
