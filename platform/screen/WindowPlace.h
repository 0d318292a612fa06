#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/screen/Screen.h"
#include "platform/settings/UserDefaults.h"

namespace qivra::platform {

// `saved` moved fully onto one of `screens` (the parts of the displays
// windows may use): the one it overlaps most, else the nearest, so a
// window saved on a display that is gone comes back on one that is there.
// A rect larger than its screen shrinks to the screen. With no screens
// `saved` is returned as it is.
ScreenRect placedOnScreen(const ScreenRect& saved, const std::vector<ScreenRect>& screens);

// Where a window stood when it last closed, with the frame the window
// manager drew around it (the frame's rect holds the window's own).
struct WindowPlace {
    ScreenRect frame;
    ScreenRect content;

    bool operator==(const WindowPlace&) const = default;
};

// One window's place in the user defaults, under "qvWindowPlace" + its
// name, so that it reopens where the user left it.
class WindowPlaceStore {
public:
    WindowPlaceStore(UserDefaults& defaults, std::string name);

    const std::string& key() const { return key_; }
    void save(const WindowPlace& place);
    // Nothing before the first save, or for a value that is not a place.
    std::optional<WindowPlace> saved() const;
    // The saved place with its frame moved onto `screens` (placedOnScreen)
    // and the content moved and shrunk with it.
    std::optional<WindowPlace> restored(const std::vector<ScreenRect>& screens) const;

private:
    UserDefaults& defaults_;
    std::string key_;
};

// The visible frames of `screen`'s displays.
std::vector<ScreenRect> usableScreenRects(const Screen& screen);

}  // namespace qivra::platform
