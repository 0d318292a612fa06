#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/X11Connection.h"
#include "platform/text/Utf8.h"

namespace qivra::platform {

// The decorations the window manager puts around a client window.
struct FrameExtents {
    long left = 0, right = 0, top = 0, bottom = 0;
};

// What a client's WM_NORMAL_HINTS allow of its size: the smallest and
// largest client size (0: no limit) and the steps it grows by.
struct SizeHints {
    long minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    long widthStep = 1, heightStep = 1;

    bool allows(long width, long height) const {
        return width >= minWidth && height >= minHeight && (maxWidth <= 0 || width <= maxWidth) &&
               (maxHeight <= 0 || height <= maxHeight);
    }
};

// A client window's place: its outer frame (decorations included) and its
// own area, in root coordinates.
struct WindowFrames {
    ScreenRect frame;
    ScreenRect client;
};

// Whether `pid` is a process of this user: a window's _NET_WM_PID counts
// only then. A pid of no process, of another user or of another machine's
// client names nothing we could activate, signal or match to an entry.
inline bool isOwnProcess(std::int64_t pid) {
    if (pid <= 0 || pid > INT32_MAX) return false;
    struct stat info {};
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 &&
           info.st_uid == ::getuid();
}

// A window's facts as the workspace needs them.
struct ClientWindow {
    // 0 when the window names no process of this user (isOwnProcess).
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
        if (!x11 || x11->isBroken()) ++generation;
        display = reconnect(x11, environment) ? x11->display() : nullptr;
        return display != nullptr;
    }
    // Counts the connections tried, so that a request knows its own.
    unsigned generation = 0;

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

    std::optional<std::string> utf8Property(Window window, const char* property) const {
        Atom actualType;
        int format;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::optional<std::string> text;
        if (XGetWindowProperty(display, window, atom(property), 0, 4096, False, atom("UTF8_STRING"),
                               &actualType, &format, &count, &remaining, &data) == Success &&
            data != nullptr && format == 8)
            text.emplace(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }

    // _NET_WM_NAME, else the legacy WM_NAME; invalid UTF-8 repaired, so one
    // odd title cannot spoil a whole answer. nullopt when it has neither.
    std::optional<std::string> optionalTitle(Window window) const {
        if (auto text = utf8Property(window, "_NET_WM_NAME")) return repairedUtf8(*text);
        return legacyTitle(window);
    }
    // WM_NAME, repaired.
    std::optional<std::string> legacyTitle(Window window) const {
        std::optional<std::string> text;
        char* legacy = nullptr;
        if (XFetchName(display, window, &legacy) && legacy) text.emplace(repairedUtf8(legacy));
        if (legacy) XFree(legacy);
        return text;
    }

    ClientWindow describe(Window window) const { return describe(std::vector{window}).front(); }

    // A property read sent through XCB on Xlib's connection, so that many
    // go out before the first reply is awaited: a batch costs one round trip.
    xcb_get_property_cookie_t request(Window window, Atom property, Atom type) const {
        return xcb_get_property(XGetXCBConnection(display), 0, static_cast<xcb_window_t>(window),
                                static_cast<xcb_atom_t>(property), static_cast<xcb_atom_t>(type), 0,
                                4096);
    }

    // The reply to a request: its bytes and format (0 when the window or the
    // property is missing).
    struct PropertyReply {
        int format = 0;
        std::string bytes;

        std::vector<std::uint32_t> words() const {
            std::vector<std::uint32_t> values(format == 32 ? bytes.size() / 4 : 0);
            if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 4);
            return values;
        }
    };
    PropertyReply reply(xcb_get_property_cookie_t cookie) const {
        // Errors are taken here, so none reaches Xlib's error handler.
        xcb_generic_error_t* error = nullptr;
        xcb_get_property_reply_t* got =
            xcb_get_property_reply(XGetXCBConnection(display), cookie, &error);
        std::free(error);
        PropertyReply result;
        if (!got) return result;
        result.format = got->format;
        result.bytes.assign(static_cast<const char*>(xcb_get_property_value(got)),
                            static_cast<std::size_t>(xcb_get_property_value_length(got)));
        std::free(got);
        return result;
    }

    // The active window (0 when none) and the client list, in one round trip.
    std::pair<Window, std::vector<Window>> activeAndClients() const {
        const Window root = DefaultRootWindow(display);
        const auto active = request(root, atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
        const auto clients = request(root, atom("_NET_CLIENT_LIST"), XA_WINDOW);
        const auto first = reply(active).words();
        const auto list = reply(clients).words();
        return {first.empty() ? 0 : first.front(), {list.begin(), list.end()}};
    }

    // The facts of many windows at once, in one round trip rather than five
    // per window (a typed hotkey asks for the front application). A window
    // that went away meanwhile has no facts.
    std::vector<ClientWindow> describe(const std::vector<Window>& windows) const {
        const std::array<std::pair<Atom, Atom>, 5> reads{
            {{atom("_NET_WM_PID"), XA_CARDINAL},
             {XA_WM_CLASS, XA_STRING},
             {atom("_NET_WM_NAME"), atom("UTF8_STRING")},
             {atom("_NET_WM_STATE"), XA_ATOM},
             {atom("WM_STATE"), atom("WM_STATE")}}};
        std::vector<xcb_get_property_cookie_t> cookies;
        for (Window window : windows)
            for (const auto& [property, type] : reads)
                cookies.push_back(request(window, property, type));
        const Atom skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
        std::vector<ClientWindow> clients(windows.size());
        for (std::size_t i = 0; i < windows.size(); ++i) {
            ClientWindow& client = clients[i];
            const auto pid = reply(cookies[i * reads.size()]).words();
            if (!pid.empty() && isOwnProcess(pid.front()))
                client.pid = static_cast<std::int32_t>(pid.front());
            // "instance\0class\0"
            const auto hint = reply(cookies[i * reads.size() + 1]);
            if (const auto end = hint.bytes.find('\0');
                hint.format == 8 && end != std::string::npos)
                client.windowClass =
                    hint.bytes.substr(end + 1, hint.bytes.find('\0', end + 1) - end - 1);
            const auto name = reply(cookies[i * reads.size() + 2]);
            // The legacy name, for the few windows without _NET_WM_NAME.
            client.title =
                name.format == 8 ? repairedUtf8(name.bytes) : legacyTitle(windows[i]).value_or("");
            const auto states = reply(cookies[i * reads.size() + 3]).words();
            client.skipsTaskbar = std::find(states.begin(), states.end(), skip) != states.end();
            const auto wmState = reply(cookies[i * reads.size() + 4]).words();
            client.iconic = !wmState.empty() && wmState.front() == IconicState;
        }
        return clients;
    }

    FrameExtents extents(Window window) const {
        const auto values = cardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (values.size() < 4) return {};
        return {static_cast<long>(values[0]), static_cast<long>(values[1]),
                static_cast<long>(values[2]), static_cast<long>(values[3])};
    }

    SizeHints sizeHints(Window window) const {
        SizeHints limits;
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(display, window, &hints, &supplied)) return limits;
        if (hints.flags & PMinSize) {
            limits.minWidth = hints.min_width;
            limits.minHeight = hints.min_height;
        }
        if (hints.flags & PMaxSize) {
            limits.maxWidth = hints.max_width;
            limits.maxHeight = hints.max_height;
        }
        if (hints.flags & PResizeInc) {
            limits.widthStep = std::max(1, hints.width_inc);
            limits.heightStep = std::max(1, hints.height_inc);
        }
        return limits;
    }

    std::optional<WindowFrames> frames(Window window) const {
        Window root = 0, child = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) ||
            !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
            return std::nullopt;
        const FrameExtents frame = extents(window);
        WindowFrames frames;
        frames.client = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                         static_cast<double>(height)};
        frames.frame = {static_cast<double>(x - frame.left), static_cast<double>(y - frame.top),
                        static_cast<double>(width + frame.left + frame.right),
                        static_cast<double>(height + frame.top + frame.bottom)};
        return frames;
    }

    // The client windows of `pid` (every one for pid 0), bottom of the stack first.
    std::vector<Window> stacked(std::int32_t pid) const {
        const Window root = DefaultRootWindow(display);
        auto all = cardinals(root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        if (all.empty()) all = cardinals(root, "_NET_CLIENT_LIST", XA_WINDOW);
        if (pid == 0) return all;
        return windowsOf(pid, all);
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

    // The requests of frontWindowProcess, sent but not yet answered. The
    // process of the window that was in front last time is asked beside the
    // active window: while the front window stays (a hotkey pressed again in
    // the same window), both come in one round trip, and fresh.
    struct FrontQuestion {
        unsigned generation = 0;  // of the connection the cookies belong to
        Window guess = 0;
        xcb_get_property_cookie_t active{};
        std::optional<xcb_get_property_cookie_t> guessed;
    };
    FrontQuestion askFront() const {
        FrontQuestion question{
            generation,
            lastFront,
            request(DefaultRootWindow(display), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW),
            {}};
        if (question.guess != 0)
            question.guessed = request(question.guess, atom("_NET_WM_PID"), XA_CARDINAL);
        xcb_flush(XGetXCBConnection(display));
        return question;
    }
    // A question nobody will answer; only on the connection that asked it.
    void forget(const FrontQuestion& question) const {
        xcb_connection_t* xcb = XGetXCBConnection(display);
        xcb_discard_reply(xcb, question.active.sequence);
        if (question.guessed) xcb_discard_reply(xcb, question.guessed->sequence);
    }

    // The active window (0 when none) and its process (0 when it names no
    // process of this user), as `question` (asked on this connection) finds
    // them.
    std::pair<Window, std::int32_t> frontWindowProcess(const FrontQuestion& question) {
        const auto first = reply(question.active).words();
        const auto guessedPid =
            question.guessed ? reply(*question.guessed).words() : std::vector<std::uint32_t>{};
        lastFront = first.empty() ? 0 : first.front();
        if (lastFront == 0) return {0, 0};
        const auto pid = lastFront == question.guess
                             ? guessedPid
                             : reply(request(lastFront, atom("_NET_WM_PID"), XA_CARDINAL)).words();
        return {lastFront, !pid.empty() && isOwnProcess(pid.front())
                               ? static_cast<std::int32_t>(pid.front())
                               : 0};
    }
    // The window frontWindowProcess found in front last.
    Window lastFront = 0;

    std::vector<Window> windowsOf(std::int32_t pid) const {
        return windowsOf(pid, cardinals(DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW));
    }
    // Those of `windows` that belong to `pid`, in their order.
    std::vector<Window> windowsOf(std::int32_t pid, const std::vector<Window>& windows) const {
        const auto clients = describe(windows);
        std::vector<Window> found;
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (clients[i].pid == pid) found.push_back(windows[i]);
        return found;
    }
};

}  // namespace qivra::platform
