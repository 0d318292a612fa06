#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace qivra::testing {

// Key presses and clicks as another program would inject them: XTEST on a
// connection of their own, never noted as the product's.
class XTestKeys {
public:
    explicit XTestKeys(const char* display = nullptr) : display_(XOpenDisplay(display)) {
        if (!display_) throw std::runtime_error("no X display");
    }
    // Keys typed on the keyboard device `device` of the core keyboard (the
    // server's own "Xvfb keyboard", say) rather than on the XTEST device, as
    // a person types on a second keyboard: the server switches the core
    // keyboard between the two devices as they take turns.
    XTestKeys(const std::string& device, const char* display) : XTestKeys(display) {
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
        for (int i = 0; devices && i < count; ++i)
            if (devices[i].use == XISlaveKeyboard && devices[i].name == device)
                device_ = XOpenDevice(display_, devices[i].deviceid);
        XIFreeDeviceInfo(devices);
        if (!device_) {
            XCloseDisplay(display_);
            throw std::runtime_error("no keyboard device " + device);
        }
    }
    ~XTestKeys() {
        if (device_) XCloseDevice(display_, device_);
        XCloseDisplay(display_);
    }
    XTestKeys(const XTestKeys&) = delete;
    XTestKeys& operator=(const XTestKeys&) = delete;

    void press(KeySym keysym) { fake(keysym, true); }
    void release(KeySym keysym) { fake(keysym, false); }
    // Presses the keys in order and releases them in reverse.
    void chord(std::initializer_list<KeySym> keys) {
        for (KeySym key : keys)
            press(key);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            release(*key);
    }

    // A click at the screen point (x, y): the left button, or `button`
    // (3 is the right one).
    void click(int x, int y, unsigned button = 1) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
        XSync(display_, False);
    }

private:
    void fake(KeySym keysym, bool down) {
        const KeyCode keycode = XKeysymToKeycode(display_, keysym);
        if (keycode == 0) throw std::runtime_error("no key for keysym " + std::to_string(keysym));
        if (device_)
            XTestFakeDeviceKeyEvent(display_, device_, keycode, down, nullptr, 0, CurrentTime);
        else
            XTestFakeKeyEvent(display_, keycode, down, CurrentTime);
        XSync(display_, False);
    }

    Display* display_;
    XDevice* device_ = nullptr;
};

}  // namespace qivra::testing
