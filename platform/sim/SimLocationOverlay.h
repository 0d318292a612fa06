#pragma once

#include "platform/screen/LocationOverlay.h"

namespace qivra::platform {

// An overlay that records what it shows; a test moves the pointer and
// clicks with `click`, and sets the desktop a veil draws beneath it.
class SimLocationOverlay final : public LocationOverlay {
public:
    void show(const std::vector<ScreenRect>& displays, std::function<void()> clicked) override {
        shown = displays;
        clicked_ = std::move(clicked);
        visible = true;
    }
    void hide() override { visible = false; }
    bool isVisible() const override { return visible; }
    void pushCrossCursor() override { ++cursorDepth; }
    void popCursor() override {
        --cursorDepth;
        ++pops;
    }
    ScreenPoint pointer() const override { return at; }
    std::optional<RgbaImage> backdrop(const ScreenRect& area) const override {
        backdropAreas.push_back(area);
        return desktop;
    }

    // A left click at `point` while the overlay is up.
    void click(ScreenPoint point) {
        at = point;
        if (visible && clicked_) clicked_();
    }

    std::vector<ScreenRect> shown;
    bool visible = false;
    int cursorDepth = 0;
    int pops = 0;
    ScreenPoint at;
    // What `backdrop` answers (none: a compositing window system), and the
    // areas asked for.
    std::optional<RgbaImage> desktop;
    mutable std::vector<ScreenRect> backdropAreas;

private:
    std::function<void()> clicked_;
};

}  // namespace qivra::platform
