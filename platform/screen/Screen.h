#pragma once

#include <optional>
#include <vector>

namespace qivra::platform {

// Screen geometry in points, top-left origin, y down.
struct ScreenSize {
    double width = 0;
    double height = 0;

    bool operator==(const ScreenSize&) const = default;
};

struct ScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool operator==(const ScreenRect&) const = default;
};

// One display: its whole frame, and the part windows may use (without
// panels, docks and task bars).
struct ScreenInfo {
    ScreenRect frame;
    ScreenRect visibleFrame;

    bool operator==(const ScreenInfo&) const = default;
};

// The user's displays. Main thread.
class Screen {
public:
    virtual ~Screen() = default;
    // The screen of the primary display; nullopt when there is none.
    virtual std::optional<ScreenInfo> mainScreen() const = 0;
    // Every display, the primary one first; empty when there is none.
    virtual std::vector<ScreenInfo> screens() const = 0;
};

}  // namespace qivra::platform
