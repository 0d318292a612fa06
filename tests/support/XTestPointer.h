#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <QCoreApplication>
#include <QPoint>
#include <chrono>
#include <stdexcept>

namespace qivra::testing {

// The pointer as a person moves it, on a connection of its own.
class XTestPointer {
public:
    XTestPointer() : display_(XOpenDisplay(nullptr)) {
        if (!display_) throw std::runtime_error("no X display");
    }
    ~XTestPointer() { XCloseDisplay(display_); }
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;
    void move(QPoint screen) {
        XTestFakeMotionEvent(display_, -1, screen.x(), screen.y(), CurrentTime);
        XSync(display_, False);
    }
    void click(QPoint screen) {
        move(screen);
        wait(300);  // a click right after a move can be lost
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        wait(200);
    }
    // Runs Qt's loop meanwhile, so windows of this process keep answering.
    static void wait(int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    Display* display_;
};

}  // namespace qivra::testing
