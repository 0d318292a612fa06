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

// The display whose frame holds the desktop point (x, y); the primary one
// when none does (a point in a gap between displays of unequal size), and
// nullopt when there are no displays.
inline std::optional<ScreenInfo> screenContaining(const Screen& screen, double x, double y) {
    for (const ScreenInfo& display : screen.screens()) {
        const ScreenRect& frame = display.frame;
        if (x >= frame.x && x < frame.maxX() && y >= frame.y && y < frame.maxY()) return display;
    }
    return screen.mainScreen();
}

}  // namespace qivra::platform
