#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "platform/Environment.h"

class QSocketNotifier;

namespace qivra::platform {

class X11Connection;

// The one watch of the root window for the application observers: on an X
// connection of its own, read on Qt's loop of the thread that made it (the
// main thread), it hears _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST change and
// reports the pid that came to the front, and the pids whose first window
// appeared or whose last window went away.
class X11ApplicationWatch {
public:
    struct Handlers {
        std::function<void(std::int32_t pid)> activated;
        std::function<void(std::int32_t pid)> launched;
        std::function<void(std::int32_t pid)> terminated;
    };

    // nullptr when there is no X display.
    static std::unique_ptr<X11ApplicationWatch> start(const Environment& environment,
                                                      Handlers handlers);
    ~X11ApplicationWatch();
    X11ApplicationWatch(const X11ApplicationWatch&) = delete;
    X11ApplicationWatch& operator=(const X11ApplicationWatch&) = delete;

private:
    X11ApplicationWatch(std::unique_ptr<X11Connection> connection, Handlers handlers);
    void drain();
    std::int32_t activePid() const;
    std::set<std::int32_t> clientPids() const;

    std::unique_ptr<X11Connection> connection_;
    Handlers handlers_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::int32_t activePid_ = 0;
    std::set<std::int32_t> clientPids_;
};

}  // namespace qivra::platform
