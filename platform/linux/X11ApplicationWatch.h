#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "platform/Environment.h"

class QSocketNotifier;
class QTimer;

namespace qivra::platform {

class X11Connection;

// The one watch of the root window for the application observers: on an X
// connection of its own, read on Qt's loop of the thread that made it (the
// main thread), it hears _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST change.
// An activation is the active window going to another process than the
// last reported, or to or from a window without _NET_WM_PID (each such
// window is an application of its own); a launch is a process whose first
// window enters the client list; a termination is that process's exit,
// seen through a pidfd (or, where none can be had, through /proc at each
// change of the client list). Launches and ends leave out windows without
// _NET_WM_PID and pids of no process here. When the X server goes away the watch connects again
// every second; processes it already knew are not told again.
class X11ApplicationWatch {
public:
    struct Handlers {
        std::function<void(unsigned long window)> activated;
        std::function<void(std::int32_t pid)> launched;
        std::function<void(std::int32_t pid)> terminated;
    };

    static constexpr int reconnectMilliseconds = 1000;

    // nullptr when there is no X display.
    static std::unique_ptr<X11ApplicationWatch> start(const Environment& environment,
                                                      Handlers handlers);
    ~X11ApplicationWatch();
    X11ApplicationWatch(const X11ApplicationWatch&) = delete;
    X11ApplicationWatch& operator=(const X11ApplicationWatch&) = delete;

private:
    struct Exit;

    X11ApplicationWatch(const Environment& environment, std::unique_ptr<X11Connection> connection,
                        Handlers handlers);
    // Selects the root window's property changes and reads who is there,
    // telling launches only when `tellLaunches`.
    void attach(bool tellLaunches);
    void drain();
    // The server went away: stops reading and tries again every second.
    void detach();
    void tryReconnect();
    void noteClients(bool tellLaunches);
    // Starts watching `pid`'s exit; false when it is no process here.
    bool watchExit(std::int32_t pid);
    void exited(std::int32_t pid);
    // The active window (0 for none) and its _NET_WM_PID (0 for none).
    std::pair<unsigned long, std::int32_t> active() const;
    std::set<std::int32_t> clientPids() const;

    const Environment environment_;
    std::unique_ptr<X11Connection> connection_;
    Handlers handlers_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> reconnectTimer_;
    // The active window and pid last reported.
    std::pair<unsigned long, std::int32_t> active_{0, 0};
    // Known processes until they end: with a pidfd, or polled through /proc.
    std::map<std::int32_t, std::unique_ptr<Exit>> exits_;
    std::set<std::int32_t> polled_;
};

}  // namespace qivra::platform
