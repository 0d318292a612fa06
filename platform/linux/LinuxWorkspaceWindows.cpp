#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/LinuxWorkspaceConnection.h"
#include "platform/linux/X11Connection.h"

namespace qivra::platform {

namespace {

// _NET_MOVERESIZE_WINDOW: north-west gravity, the fields given, from a pager.
constexpr long northWestGravity = 1;
constexpr long xGiven = 1L << 8, yGiven = 1L << 9, widthGiven = 1L << 10, heightGiven = 1L << 11;
constexpr long fromPager = 2L << 12;
// _NET_WM_STATE actions and _NET_RESTACK_WINDOW's "Below" detail.
constexpr long toggleState = 2;
constexpr long stackBelow = 1;

// X coordinates and sizes are 16-bit.
long coordinate(double value) {
    return static_cast<long>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}
long extent(double value) {
    return static_cast<long>(std::lround(std::clamp(value, 1.0, 32767.0)));
}

// What the window manager did next, as the watch connection heard it.
enum class Heard { change, windowGone, nothing };

// Waits until the server sends the watch connection events, or `deadline`
// passes, and takes them all: a change, `client` destroyed among them, or
// nothing by the deadline (or a connection lost).
Heard nextEvents(X11Connection& watch, Window client,
                 std::chrono::steady_clock::time_point deadline) {
    Display* display = watch.display();
    while (!watch.isBroken() && XPending(display) == 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Heard::nothing;
        pollfd socket{ConnectionNumber(display), POLLIN, 0};
        ::poll(&socket, 1, static_cast<int>(left.count()));
    }
    if (watch.isBroken()) return Heard::nothing;
    Heard heard = Heard::change;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == client)
            heard = Heard::windowGone;
    }
    return heard;
}

}  // namespace

std::optional<WorkspaceWindow> LinuxWorkspace::clientWindow(unsigned long window,
                                                            unsigned long active) const {
    const auto frames = connection_->frames(window);
    if (!frames) return std::nullopt;
    const ClientWindow client = connection_->describe(window);
    WorkspaceWindow entry;
    entry.id = window;
    entry.pid = client.pid;
    entry.title = client.title;
    entry.client = frames->client;
    entry.frame = frames->frame;
    entry.minimized = client.iconic;
    const auto states = connection_->cardinals(window, "_NET_WM_STATE", XA_ATOM);
    const auto has = [&](const char* state) {
        return std::find(states.begin(), states.end(), connection_->atom(state)) != states.end();
    };
    entry.zoomed = has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
    entry.active = window == active;
    return entry;
}

std::vector<WorkspaceWindow> LinuxWorkspace::windows(std::int32_t pid) const {
    std::lock_guard lock(mutex_);
    std::vector<WorkspaceWindow> found;
    if (pid <= 0 || !connection_->connect(environment_)) return found;
    const Window active = connection_->activeWindow();
    auto windows = connection_->stacked(pid);
    std::reverse(windows.begin(), windows.end());
    for (auto window : windows)
        if (auto entry = clientWindow(window, active)) {
            entry->pid = pid;
            found.push_back(std::move(*entry));
        }
    return found;
}

std::optional<WorkspaceWindow> LinuxWorkspace::managedWindow(std::uint64_t window) const {
    std::lock_guard lock(mutex_);
    if (!connection_->connect(environment_)) return std::nullopt;
    const auto clients = connection_->cardinals(DefaultRootWindow(connection_->display),
                                                "_NET_CLIENT_LIST", XA_WINDOW);
    if (std::find(clients.begin(), clients.end(), window) == clients.end()) return std::nullopt;
    return clientWindow(static_cast<Window>(window), connection_->activeWindow());
}

bool LinuxWorkspace::activateWindow(std::uint64_t window) {
    const bool sent = toClientWindow(window, [&](unsigned long client) {
        connection_->message(client, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0, 0});
    });
    return sent && untilApplied(window, [&] { return connection_->activeWindow() == window; });
}

bool LinuxWorkspace::untilApplied(std::uint64_t window,
                                  const std::function<bool()>& applied) const {
    // A connection of the wait's own: the events it selects come to it
    // alone, and the workspace answers other threads meanwhile.
    const auto watch = X11Connection::open(environment_);
    if (!watch) return false;
    Display* display = watch->display();
    const auto client = static_cast<Window>(window);
    // The root window hears the frames move (they are its children in a
    // reparenting window manager) and the active window change; the client
    // its own resizes, the moves the window manager tells it of, and its end.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask | SubstructureNotifyMask);
    // Selected before the first check, so no change falls between the two;
    // a window gone already is refused here.
    if (watch->checked([&] {
            XSelectInput(display, client, PropertyChangeMask | StructureNotifyMask);
        }) != Success)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + appliedWait;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (applied()) return true;
        }
        if (nextEvents(*watch, client, deadline) != Heard::change) return false;
    }
}

bool LinuxWorkspace::toClientWindow(std::uint64_t window,
                                    const std::function<void(unsigned long)>& send) {
    std::lock_guard lock(mutex_);
    if (!connection_->connect(environment_)) return false;
    const auto clients = connection_->cardinals(DefaultRootWindow(connection_->display),
                                                "_NET_CLIENT_LIST", XA_WINDOW);
    if (std::find(clients.begin(), clients.end(), window) == clients.end()) return false;
    send(static_cast<unsigned long>(window));
    XFlush(connection_->display);
    return true;
}

bool LinuxWorkspace::moveResizeWindow(std::uint64_t window, std::optional<ScreenPoint> origin,
                                      std::optional<ScreenSize> size) {
    if (!origin && !size) return true;
    // The client size asked for and how near the window manager must come
    // (a window's resize increments, a terminal's cells, round it).
    std::optional<SizeHints> hints;
    long width = 0, height = 0;
    const bool sent = toClientWindow(window, [&](unsigned long client) {
        long flags = northWestGravity | fromPager;
        std::array<long, 5> data{};
        if (origin) {
            flags |= xGiven | yGiven;
            data[1] = coordinate(origin->x);
            data[2] = coordinate(origin->y);
        }
        if (size) {
            // The request sizes the client; the frame's decorations come on top.
            const FrameExtents frame = connection_->extents(client);
            width = extent(size->width - static_cast<double>(frame.left + frame.right));
            height = extent(size->height - static_cast<double>(frame.top + frame.bottom));
            hints = connection_->sizeHints(client);
            if (hints->allows(width, height)) {
                flags |= widthGiven | heightGiven;
                data[3] = width;
                data[4] = height;
            }
        }
        data[0] = flags;
        if (flags & (xGiven | widthGiven))
            connection_->message(client, "_NET_MOVERESIZE_WINDOW", data);
    });
    if (!sent) return false;
    if (size && !hints->allows(width, height)) return false;
    // The window manager applies the request when it gets to it; what it
    // has not applied within the bound was refused (or placed elsewhere).
    return untilApplied(window, [&] {
        const auto frames = connection_->frames(static_cast<Window>(window));
        if (!frames) return false;
        if (origin && (std::abs(frames->frame.x - origin->x) >= 2.0 ||
                       std::abs(frames->frame.y - origin->y) >= 2.0))
            return false;
        return !size || (std::abs(frames->client.width - static_cast<double>(width)) <
                             static_cast<double>(hints->widthStep) &&
                         std::abs(frames->client.height - static_cast<double>(height)) <
                             static_cast<double>(hints->heightStep));
    });
}

bool LinuxWorkspace::setWindowMinimized(std::uint64_t window, bool minimized) {
    return toClientWindow(window, [&](unsigned long client) {
        Display* display = connection_->display;
        if (minimized)
            XIconifyWindow(display, client, DefaultScreen(display));
        else
            XMapWindow(display, client);
    });
}

bool LinuxWorkspace::closeWindow(std::uint64_t window) {
    return toClientWindow(window, [&](unsigned long client) { connection_->close(client); });
}

bool LinuxWorkspace::toggleWindowZoomed(std::uint64_t window) {
    return toClientWindow(window, [&](unsigned long client) {
        const long vertical = static_cast<long>(connection_->atom("_NET_WM_STATE_MAXIMIZED_VERT"));
        const long horizontal =
            static_cast<long>(connection_->atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
        connection_->message(client, "_NET_WM_STATE", {toggleState, vertical, horizontal, 2, 0});
    });
}

bool LinuxWorkspace::cycleWindows(std::int32_t pid, bool forward) {
    std::lock_guard lock(mutex_);
    if (pid < 0 || !connection_->connect(environment_)) return false;
    std::vector<Window> windows;
    for (auto window : connection_->stacked(pid))
        if (!connection_->describe(window).iconic) windows.push_back(window);
    if (windows.size() < 2) return true;
    if (forward) {
        connection_->message(windows.front(), "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0, 0});
    } else {
        connection_->message(windows[windows.size() - 2], "_NET_ACTIVE_WINDOW",
                             {2, CurrentTime, 0, 0, 0});
        connection_->message(windows.back(), "_NET_RESTACK_WINDOW", {2, 0, stackBelow, 0, 0});
    }
    XFlush(connection_->display);
    return true;
}

}  // namespace qivra::platform
