#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/X11Connection.h"

namespace qivra::platform {

// A window's facts as the workspace needs them.
struct ClientWindow {
    std::int32_t pid = 0;
    std::string windowClass;
    std::string title;
    bool skipsTaskbar = false;
    bool iconic = false;
};

// The workspace's connection to the X server and its EWMH reads. Used with
// the workspace's mutex held.
struct LinuxWorkspace::Connection {
    std::unique_ptr<X11Connection> x11;
    Display* display = nullptr;

    explicit Connection(const Environment& environment) { connect(environment); }

    // Connects again when the display went away and came back.
    bool connect(const Environment& environment) {
        display = reconnect(x11, environment) ? x11->display() : nullptr;
        return display != nullptr;
    }

    Atom atom(const char* name) const { return XInternAtom(display, name, False); }

    std::vector<unsigned long> cardinals(Window window, const char* property, Atom type) const {
        Atom actualType;
        int format;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(display, window, atom(property), 0, 4096, False, type, &actualType,
                               &format, &count, &remaining, &data) == Success &&
            data != nullptr && format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        if (data) XFree(data);
        return values;
    }

    std::string utf8Property(Window window, const char* property) const {
        Atom actualType;
        int format;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(display, window, atom(property), 0, 4096, False, atom("UTF8_STRING"),
                               &actualType, &format, &count, &remaining, &data) == Success &&
            data != nullptr && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }

    ClientWindow describe(Window window) const {
        ClientWindow client;
        if (auto pid = cardinals(window, "_NET_WM_PID", XA_CARDINAL); !pid.empty())
            client.pid = static_cast<std::int32_t>(pid.front());
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint)) {
            if (hint.res_class) client.windowClass = hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        client.title = utf8Property(window, "_NET_WM_NAME");
        const Atom skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
        for (auto state : cardinals(window, "_NET_WM_STATE", XA_ATOM))
            if (state == skip) client.skipsTaskbar = true;
        const auto wmState = cardinals(window, "WM_STATE", atom("WM_STATE"));
        client.iconic = !wmState.empty() && wmState.front() == IconicState;
        return client;
    }

    // A client message about `window` to the window manager, sent as a pager
    // would send it (window managers honour those).
    void message(Window window, const char* type, std::array<long, 5> data) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        for (std::size_t i = 0; i < data.size(); ++i)
            event.xclient.data.l[i] = data[i];
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }

    // Asks the window to close, as its close button would.
    void close(Window window) const {
        message(window, "_NET_CLOSE_WINDOW", {CurrentTime, 2, 0, 0, 0});
    }

    Window activeWindow() const {
        const auto active = cardinals(DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.empty() ? 0 : active.front();
    }

    std::vector<Window> windowsOf(std::int32_t pid) const {
        std::vector<Window> windows;
        for (auto window : cardinals(DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW))
            if (describe(window).pid == pid) windows.push_back(window);
        return windows;
    }
};

}  // namespace qivra::platform
