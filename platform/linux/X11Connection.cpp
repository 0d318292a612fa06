#include "platform/linux/X11Connection.h"

#include <mutex>

namespace qivra::platform {

namespace {

// The first error of a checked batch, per thread: every connection is used
// by one thread at a time.
thread_local int firstError = Success;

int collectError(Display*, XErrorEvent* error) {
    if (firstError == Success) firstError = error->error_code;
    return 0;
}

// Xlib still calls this before the exit handler; the handler says what happened.
int quietIOError(Display*) {
    return 0;
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open(const Environment& environment) {
    static std::once_flag handlers;
    std::call_once(handlers, [] {
        XSetErrorHandler(collectError);
        XSetIOErrorHandler(quietIOError);
    });
    if (!environment("DISPLAY")) return nullptr;
    Display* display = XOpenDisplay(environment("DISPLAY")->c_str());
    if (!display) return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display) : display_(display) {
    XSetIOErrorExitHandler(display_, onIOErrorExit, this);
}

X11Connection::~X11Connection() {
    XCloseDisplay(display_);
}

void X11Connection::onIOErrorExit(Display*, void* connection) {
    // Returning leaves the connection dead but the process running.
    static_cast<X11Connection*>(connection)->broken_ = true;
}

int X11Connection::checked(const std::function<void()>& requests) {
    // The handler is the process's: a library that set its own since (Qt's
    // xcb platform does, each time an application object is made) would
    // hide the errors from us.
    XSetErrorHandler(collectError);
    firstError = Success;
    requests();
    XSync(display_, False);
    const int error = firstError;
    firstError = Success;
    return error;
}

bool reconnect(std::unique_ptr<X11Connection>& connection, const Environment& environment) {
    if (connection && !connection->isBroken()) return true;
    connection = X11Connection::open(environment);
    return connection != nullptr;
}

}  // namespace qivra::platform
