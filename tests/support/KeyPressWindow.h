#pragma once

// Xlib after gtest: its macros (None, Bool…) break gtest's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <vector>

namespace qivra::testing {

// A window of the test's own on the current X display that reads the key
// presses arriving while it has the keyboard focus; giving it the focus is
// the test's part (a window manager may want to be asked).
class KeyPressWindow {
public:
    struct Press {
        KeySym keysym;       // the key's own symbol, at level 0
        unsigned int state;  // of Shift, Control, Mod1 (Alt) and Mod4 (Super)
        bool operator==(const Press&) const = default;
    };

    KeyPressWindow() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask | ExposureMask);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~KeyPressWindow() {
        if (display_) XCloseDisplay(display_);
    }
    KeyPressWindow(const KeyPressWindow&) = delete;
    KeyPressWindow& operator=(const KeyPressWindow&) = delete;

    // Nothing when no X display answers.
    Display* display() const { return display_; }
    Window window() const { return window_; }

    // The presses that arrive until `count` are in, or `seconds` pass.
    std::vector<Press> presses(std::size_t count, int seconds = 5) {
        std::vector<Press> seen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != KeyPress) continue;
                seen.push_back(
                    {XLookupKeysym(&event.xkey, 0),
                     event.xkey.state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask)});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return seen;
    }

private:
    Display* display_;
    Window window_ = 0;
};

}  // namespace qivra::testing
