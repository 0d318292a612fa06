#include "platform/linux/X11ApplicationWatch.h"

// Qt before Xlib: Xlib's macros (Bool, Status) break Qt's headers.
#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xatom.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

#include "platform/linux/X11Connection.h"
#include "platform/process/ProcessGroups.h"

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

// A pidfd turns readable when its process ends.
struct X11ApplicationWatch::Exit {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Exit() {
        notifier.reset();
        if (fd >= 0) close(fd);
    }
};

std::unique_ptr<X11ApplicationWatch> X11ApplicationWatch::start(const Environment& environment,
                                                                Handlers handlers) {
    auto connection = X11Connection::open(environment);
    if (!connection) return nullptr;
    return std::unique_ptr<X11ApplicationWatch>(
        new X11ApplicationWatch(environment, std::move(connection), std::move(handlers)));
}

X11ApplicationWatch::X11ApplicationWatch(const Environment& environment,
                                         std::unique_ptr<X11Connection> connection,
                                         Handlers handlers)
    : environment_(environment),
      connection_(std::move(connection)),
      handlers_(std::move(handlers)),
      reconnectTimer_(std::make_unique<QTimer>()) {
    reconnectTimer_->setInterval(reconnectMilliseconds);
    QObject::connect(reconnectTimer_.get(), &QTimer::timeout, [this] { tryReconnect(); });
    attach(false);
}

X11ApplicationWatch::~X11ApplicationWatch() = default;

void X11ApplicationWatch::attach(bool tellLaunches) {
    Display* display = connection_->display();
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    active_ = active();
    noteClients(tellLaunches);
    XFlush(display);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
}

void X11ApplicationWatch::tryReconnect() {
    if (!reconnect(connection_, environment_)) return;
    reconnectTimer_->stop();
    attach(true);
}

std::pair<unsigned long, std::int32_t> X11ApplicationWatch::active() const {
    Display* display = connection_->display();
    const auto windows = windowList(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
    if (windows.empty() || windows.front() == 0) return {0, 0};
    return {windows.front(), pidOf(display, windows.front())};
}

std::set<std::int32_t> X11ApplicationWatch::clientPids() const {
    Display* display = connection_->display();
    std::set<std::int32_t> pids;
    for (auto window : windowList(display, DefaultRootWindow(display), "_NET_CLIENT_LIST"))
        if (const auto pid = pidOf(display, window); pid > 0) pids.insert(pid);
    return pids;
}

bool X11ApplicationWatch::watchExit(std::int32_t pid) {
    if (processEnded(pid)) return false;
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        // No pidfd here (an old kernel, a process of another user's
        // namespace): /proc is asked at each change instead.
        polled_.insert(pid);
        return true;
    }
    auto exit = std::make_unique<Exit>();
    exit->fd = fd;
    exit->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(exit->notifier.get(), &QSocketNotifier::activated, [this, pid] {
        // Told from the loop, after this notifier's signal has returned.
        QTimer::singleShot(0, reconnectTimer_.get(), [this, pid] { exited(pid); });
        exits_.at(pid)->notifier->setEnabled(false);
    });
    exits_.emplace(pid, std::move(exit));
    return true;
}

void X11ApplicationWatch::exited(std::int32_t pid) {
    if (exits_.erase(pid) == 0 && polled_.erase(pid) == 0) return;
    if (handlers_.terminated) handlers_.terminated(pid);
}

void X11ApplicationWatch::noteClients(bool tellLaunches) {
    for (auto pid : clientPids()) {
        if (exits_.contains(pid) || polled_.contains(pid)) continue;
        if (watchExit(pid) && tellLaunches && handlers_.launched) handlers_.launched(pid);
    }
    std::vector<std::int32_t> ended;
    for (auto pid : polled_)
        if (processEnded(pid)) ended.push_back(pid);
    for (auto pid : ended)
        exited(pid);
}

void X11ApplicationWatch::drain() {
    if (connection_->isBroken()) return detach();
    Display* display = connection_->display();
    const Atom activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom clientsAtom = XInternAtom(display, "_NET_CLIENT_LIST", False);
    // The round trips below may read further events into Xlib's queue, where
    // the socket notifier never sees them: go on until the queue is empty.
    do {
        bool activeChanged = false, clientsChanged = false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != PropertyNotify) continue;
            activeChanged |= event.xproperty.atom == activeAtom;
            clientsChanged |= event.xproperty.atom == clientsAtom;
        }
        if (connection_->isBroken()) break;
        // Launches first, so an application that starts in front is known when
        // its activation is told.
        if (clientsChanged) noteClients(true);
        if (activeChanged) {
            const auto now = active();
            // Another window of the same process is no new activation.
            const bool sameProcess = now.second > 0 && now.second == active_.second;
            if (now.first != 0 && now.first != active_.first && !sameProcess && handlers_.activated)
                handlers_.activated(now.first);
            active_ = now;
        }
    } while (!connection_->isBroken() && XQLength(display) > 0);
    if (connection_->isBroken()) detach();
}

void X11ApplicationWatch::detach() {
    // Called from the notifier's own signal: it goes once that returns.
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
    reconnectTimer_->start();
}

}  // namespace qivra::platform
