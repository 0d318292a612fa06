#include "tests/support/XTestKeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <X11/keysym.h>

#include <stdexcept>

namespace qivra::testing {

struct XTestKeys::Connection {
    Display* display = nullptr;
    XDevice* device = nullptr;
};

XTestKeys::XTestKeys(const char* display) : x_(std::make_unique<Connection>()) {
    x_->display = XOpenDisplay(display);
    if (!x_->display) throw std::runtime_error("no X display");
}

XTestKeys::XTestKeys(const std::string& device, const char* display) : XTestKeys(display) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(x_->display, XIAllDevices, &count);
    for (int i = 0; devices && i < count; ++i)
        if (devices[i].use == XISlaveKeyboard && devices[i].name == device)
            x_->device = XOpenDevice(x_->display, devices[i].deviceid);
    XIFreeDeviceInfo(devices);
    // The delegated constructor has finished, so the destructor closes the display.
    if (!x_->device) throw std::runtime_error("no keyboard device " + device);
}

XTestKeys::~XTestKeys() {
    if (x_->device) XCloseDevice(x_->display, x_->device);
    XCloseDisplay(x_->display);
}

void XTestKeys::click(int x, int y, unsigned button) {
    pressButton(x, y, button);
    releaseButton(button);
}

void XTestKeys::pressButton(int x, int y, unsigned button) {
    XTestFakeMotionEvent(x_->display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(x_->display, button, True, CurrentTime);
    XSync(x_->display, False);
}

void XTestKeys::releaseButton(unsigned button) {
    XTestFakeButtonEvent(x_->display, button, False, CurrentTime);
    XSync(x_->display, False);
}

void XTestKeys::move(int x, int y) {
    XTestFakeMotionEvent(x_->display, -1, x, y, CurrentTime);
    XSync(x_->display, False);
}

bool XTestKeys::keyboardGrabbedElsewhere() {
    const int status = XGrabKeyboard(x_->display, DefaultRootWindow(x_->display), False,
                                     GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) XUngrabKeyboard(x_->display, CurrentTime);
    XSync(x_->display, False);
    return status == AlreadyGrabbed;
}

void XTestKeys::typeInOneBurst(const std::string& text) {
    typeKeys(text, false);
    XSync(x_->display, False);
}

void XTestKeys::typeKeys(const std::string& text, bool waitForEach) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7e)
            throw std::runtime_error("no key types character " + std::to_string(int(c)));
        // Printable ASCII characters are their own keysyms.
        const KeySym keysym = static_cast<unsigned char>(c);
        const KeyCode keycode = XKeysymToKeycode(x_->display, keysym);
        const bool shifted =
            keycode != 0 && XkbKeycodeToKeysym(x_->display, keycode, 0, 0) != keysym;
        if (shifted) fake(XK_Shift_L, true, waitForEach);
        fake(keysym, true, waitForEach);
        fake(keysym, false, waitForEach);
        if (shifted) fake(XK_Shift_L, false, waitForEach);
    }
}

void XTestKeys::fake(KeySym keysym, bool down, bool waitForEach) {
    const KeyCode keycode = XKeysymToKeycode(x_->display, keysym);
    if (keycode == 0) throw std::runtime_error("no key for keysym " + std::to_string(keysym));
    if (x_->device)
        XTestFakeDeviceKeyEvent(x_->display, x_->device, keycode, down, nullptr, 0, CurrentTime);
    else
        XTestFakeKeyEvent(x_->display, keycode, down, CurrentTime);
    if (waitForEach) XSync(x_->display, False);
}

}  // namespace qivra::testing
