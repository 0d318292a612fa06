#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace qivra::testing {

// Key presses as another program would inject them: XTEST on a connection
// of their own, never noted as the product's. Also tells whether a window
// manager runs.
class XTestKeys {
public:
    explicit XTestKeys(const char* display = nullptr) : display_(XOpenDisplay(display)) {
        if (!display_) throw std::runtime_error("no X display");
    }
    ~XTestKeys() { XCloseDisplay(display_); }
    XTestKeys(const XTestKeys&) = delete;
    XTestKeys& operator=(const XTestKeys&) = delete;

    // Whether a window manager announced itself on the root window.
    bool windowManagerRuns() const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, DefaultRootWindow(display_),
                           XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &remaining, &data);
        if (data) XFree(data);
        return count == 1;
    }

    void press(KeySym keysym) { fake(keysym, true); }
    void release(KeySym keysym) { fake(keysym, false); }
    // Presses the keys in order and releases them in reverse.
    void chord(std::initializer_list<KeySym> keys) {
        for (KeySym key : keys)
            press(key);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            release(*key);
    }

private:
    void fake(KeySym keysym, bool down) {
        const KeyCode keycode = XKeysymToKeycode(display_, keysym);
        if (keycode == 0) throw std::runtime_error("no key for keysym " + std::to_string(keysym));
        XTestFakeKeyEvent(display_, keycode, down, CurrentTime);
        XSync(display_, False);
    }

    Display* display_;
};

}  // namespace qivra::testing
