#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/pointer/ScreenPoint.h"
#include "platform/screen/Screen.h"
#include "platform/screen/ScreenCapture.h"

namespace qivra::platform {

// The dimmed overlay a location pick shows over every display, with a cross
// cursor, catching the next click. Main thread.
class LocationOverlay {
public:
    virtual ~LocationOverlay() = default;
    // Covers `displays` (one borderless, stays-on-top window each, black at
    // 15 %) and calls `clicked` on a press of the left button; other
    // buttons and keys do nothing.
    virtual void show(const std::vector<ScreenRect>& displays, std::function<void()> clicked) = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // The cursor stack: the cross cursor on top, and one pop.
    virtual void pushCrossCursor() = 0;
    virtual void popCursor() = 0;
    // The pointer now, in global coordinates (top-left origin, y down).
    virtual ScreenPoint pointer() const = 0;
    // What a veil over `area` (global coordinates) draws beneath its black
    // so that the desktop shows through: nothing where the window system
    // composes translucent windows; else the pixels there now, taken
    // before the veil covers them. `show` does this for its own windows.
    virtual std::optional<RgbaImage> backdrop(const ScreenRect& area) const = 0;
};

}  // namespace qivra::platform
