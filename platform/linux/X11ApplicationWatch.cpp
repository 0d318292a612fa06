#include "platform/linux/X11ApplicationWatch.h"

// Qt before Xlib: Xlib's macros (Bool, Status) break Qt's headers.
#include <QSocketNotifier>

#include <X11/Xatom.h>

#include "platform/linux/X11Connection.h"

#include <vector>

namespace qivra::platform {

namespace {

std::vector<unsigned long> windowList(Display* display, Window window, const char* property) {
    Atom actualType;
    int format;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False,
                           XA_WINDOW, &actualType, &format, &count, &remaining, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}

std::int32_t pidOf(Display* display, Window window) {
    Atom actualType;
    int format;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::int32_t pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &actualType, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr && format == 32 && count == 1)
        pid = static_cast<std::int32_t>(*reinterpret_cast<const unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

}  // namespace

std::unique_ptr<X11ApplicationWatch> X11ApplicationWatch::start(const Environment& environment,
                                                                Handlers handlers) {
    auto connection = X11Connection::open(environment);
    if (!connection) return nullptr;
    return std::unique_ptr<X11ApplicationWatch>(
        new X11ApplicationWatch(std::move(connection), std::move(handlers)));
}

X11ApplicationWatch::X11ApplicationWatch(std::unique_ptr<X11Connection> connection,
                                         Handlers handlers)
    : connection_(std::move(connection)), handlers_(std::move(handlers)) {
    Display* display = connection_->display();
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    activePid_ = activePid();
    clientPids_ = clientPids();
    XFlush(display);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
}

X11ApplicationWatch::~X11ApplicationWatch() = default;

std::int32_t X11ApplicationWatch::activePid() const {
    Display* display = connection_->display();
    const auto active = windowList(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
    return active.empty() || active.front() == 0 ? 0 : pidOf(display, active.front());
}

std::set<std::int32_t> X11ApplicationWatch::clientPids() const {
    Display* display = connection_->display();
    std::set<std::int32_t> pids;
    for (auto window : windowList(display, DefaultRootWindow(display), "_NET_CLIENT_LIST"))
        if (const auto pid = pidOf(display, window); pid > 0) pids.insert(pid);
    return pids;
}

void X11ApplicationWatch::drain() {
    if (connection_->isBroken()) {
        notifier_->setEnabled(false);
        return;
    }
    Display* display = connection_->display();
    const Atom activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom clientsAtom = XInternAtom(display, "_NET_CLIENT_LIST", False);
    bool activeChanged = false, clientsChanged = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != PropertyNotify) continue;
        activeChanged |= event.xproperty.atom == activeAtom;
        clientsChanged |= event.xproperty.atom == clientsAtom;
    }
    // Launches first, so an application that starts in front is known when
    // its activation is told.
    if (clientsChanged) {
        const auto now = clientPids();
        for (auto pid : now)
            if (!clientPids_.contains(pid) && handlers_.launched) handlers_.launched(pid);
        for (auto pid : clientPids_)
            if (!now.contains(pid) && handlers_.terminated) handlers_.terminated(pid);
        clientPids_ = now;
    }
    if (activeChanged) {
        const auto pid = activePid();
        if (pid != activePid_ && pid > 0 && handlers_.activated) handlers_.activated(pid);
        activePid_ = pid;
    }
}

}  // namespace qivra::platform
