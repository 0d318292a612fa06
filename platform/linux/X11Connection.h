#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <functional>
#include <memory>

#include "platform/Environment.h"

namespace qivra::platform {

// One Xlib connection of our own. When the server goes away the connection
// is marked broken instead of ending the process (Xlib's default), and every
// later call on it does nothing. X errors are collected, never fatal.
class X11Connection {
public:
    // The display DISPLAY names; nothing when it is unset or unreachable.
    static std::unique_ptr<X11Connection> open(const Environment& environment);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    bool isBroken() const { return broken_.load(); }
    // Sends what `requests` queue and waits for the server; the first X error
    // code they caused on this thread (Success when none).
    int checked(const std::function<void()>& requests);

private:
    explicit X11Connection(Display* display);
    static void onIOErrorExit(Display*, void* connection);

    Display* display_;
    std::atomic<bool> broken_{false};
};

// Opens a connection when none is held or the held one broke; answers whether
// one is usable now.
bool reconnect(std::unique_ptr<X11Connection>& connection, const Environment& environment);

}  // namespace qivra::platform
