#pragma once

// Include after every header that Xlib's macros (None, Bool…) would break.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "tests/support/MonotonicNanoseconds.h"

namespace qivra::bench {

// The peer of the product's event tap: a bare client that grabs one key the
// way the tap grabs a hotkey, with the keyboard frozen until it answers, and
// answers each press at once, on a thread and connection of its own that
// waits for the server as the tap's does. What it takes is what the server
// and the machine's thread wake-ups cost any grabbing program. Given
// `onRelease`, it also sees the key's release as a raw event, as the tap
// does, and calls `onRelease` with its connection on its thread.
class BareGrabClient {
public:
    BareGrabClient(KeySym key, unsigned int modifiers, std::function<void(Display*)> onRelease = {})
        : display_(XOpenDisplay(nullptr)), onRelease_(std::move(onRelease)) {
        if (!display_) throw std::runtime_error("no X display");
        const Window root = DefaultRootWindow(display_);
        if (onRelease_) {
            int event = 0, error = 0, major = 2, minor = 0;
            if (!XQueryExtension(display_, "XInputExtension", &xiOpcode_, &event, &error) ||
                XIQueryVersion(display_, &major, &minor) != Success)
                throw std::runtime_error("no XInput 2");
            unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
            XISetMask(bits, XI_RawKeyRelease);
            XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
            XISelectEvents(display_, root, &mask, 1);
        }
        keycode_ = XKeysymToKeycode(display_, key);
        XGrabKey(display_, keycode_, modifiers, root, False, GrabModeAsync, GrabModeSync);
        XSync(display_, False);
        thread_ = std::thread([this] { answer(); });
    }
    ~BareGrabClient() {
        stopping_ = true;
        thread_.join();
        XCloseDisplay(display_);
    }
    BareGrabClient(const BareGrabClient&) = delete;
    BareGrabClient& operator=(const BareGrabClient&) = delete;

    // When the last press was answered; 0 for none.
    long long answeredAt() const { return answeredAt_; }

private:
    void answer() {
        bool down = false;  // between an answered press and its release
        while (!stopping_) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == KeyPress && event.xkey.keycode == keycode_) {
                    XUngrabKeyboard(display_, CurrentTime);
                    XFlush(display_);
                    answeredAt_ = testing::monotonicNanoseconds();
                    down = true;
                } else if (event.type == GenericEvent && event.xcookie.extension == xiOpcode_ &&
                           XGetEventData(display_, &event.xcookie)) {
                    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
                    if (down && raw->evtype == XI_RawKeyRelease &&
                        raw->detail == static_cast<int>(keycode_)) {
                        down = false;
                        onRelease_(display_);
                    }
                    XFreeEventData(display_, &event.xcookie);
                }
            }
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, 50);
        }
    }

    Display* display_;
    const std::function<void(Display*)> onRelease_;
    int xiOpcode_ = -1;  // none: no raw events asked for
    KeyCode keycode_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<long long> answeredAt_ = 0;
    std::thread thread_;
};

}  // namespace qivra::bench
