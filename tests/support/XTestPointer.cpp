#include "tests/support/XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace qivra::testing {

struct XTestPointer::Connection {
    Display* display = nullptr;
};

XTestPointer::XTestPointer() : x_(std::make_unique<Connection>()) {
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display) throw std::runtime_error("no X display");
}

XTestPointer::~XTestPointer() {
    XCloseDisplay(x_->display);
}

void XTestPointer::move(QPoint screen) {
    XTestFakeMotionEvent(x_->display, -1, screen.x(), screen.y(), CurrentTime);
    XSync(x_->display, False);
}

void XTestPointer::click(QPoint screen) {
    move(screen);
    wait(300);  // a click right after a move can be lost
    XTestFakeButtonEvent(x_->display, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_->display, 1, False, CurrentTime);
    XSync(x_->display, False);
    wait(200);
}

}  // namespace qivra::testing
