#include "platform/linux/X11WindowServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/linux/LinuxWorkspaceConnection.h"

namespace qivra::platform {

namespace {

// The process of a window's client from the X server itself, for programs
// that set no _NET_WM_PID.
std::int32_t pidFromServer(Display* display, Window window) {
    int event = 0, error = 0;
    if (!XResQueryExtension(display, &event, &error)) return 0;
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &spec, &count, &values) != Success) return 0;
    std::int32_t pid = 0;
    for (long i = 0; i < count && pid == 0; ++i)
        if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID)
            pid = static_cast<std::int32_t>(XResGetClientPid(&values[i]));
    XResClientIdsDestroy(count, values);
    return std::max(pid, 0);
}

// Whether clicks pass through the window: its input shape (SHAPE 1.1) is
// empty, as Qt makes it for a window transparent for input.
bool hasEmptyInputShape(Display* display, Window window) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XShapeQueryExtension(display, &event, &error) ||
        !XShapeQueryVersion(display, &major, &minor) || (major == 1 && minor < 1))
        return false;
    int count = 0, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeInput, &count, &ordering);
    if (rectangles != nullptr) XFree(rectangles);
    return count == 0;
}

}  // namespace

X11WindowServer::X11WindowServer(Environment environment, const Workspace& workspace)
    : environment_(std::move(environment)), workspace_(workspace) {}

X11WindowServer::~X11WindowServer() = default;

SeamStatus X11WindowServer::status() const {
    std::lock_guard lock(mutex_);
    if (!connection_) connection_ = std::make_unique<LinuxWorkspace::Connection>(environment_);
    if (connection_->connect(environment_)) return {true, true, {}};
    return {false, false,
            "No X11 display could be opened (DISPLAY is unset or unreachable, or this is a "
            "Wayland session without XWayland)."};
}

std::optional<ServerWindow> X11WindowServer::read(unsigned long window, bool& shown) const {
    const auto& x = *connection_;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x.display, window, &attributes)) return std::nullopt;
    const auto frames = x.frames(window);
    if (!frames) return std::nullopt;
    const auto types = x.cardinals(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    const auto states = x.cardinals(window, "_NET_WM_STATE", XA_ATOM);
    const auto is = [&](const std::vector<unsigned long>& atoms, const char* name) {
        return std::find(atoms.begin(), atoms.end(), x.atom(name)) != atoms.end();
    };
    if (is(types, "_NET_WM_WINDOW_TYPE_DESKTOP")) return std::nullopt;
    ServerWindow entry;
    entry.id = window;
    if (const auto pid = x.cardinals(window, "_NET_WM_PID", XA_CARDINAL); !pid.empty())
        entry.pid = static_cast<std::int32_t>(pid.front());
    if (entry.pid <= 0) entry.pid = pidFromServer(x.display, window);
    entry.title = x.optionalTitle(window);
    entry.frame = frames->frame;
    if (is(types, "_NET_WM_WINDOW_TYPE_DOCK"))
        entry.layer = WindowLayer::dock;
    else if (is(types, "_NET_WM_WINDOW_TYPE_NOTIFICATION") ||
             is(types, "_NET_WM_WINDOW_TYPE_TOOLTIP") || is(types, "_NET_WM_WINDOW_TYPE_SPLASH"))
        entry.layer = WindowLayer::overlay;
    else if (is(types, "_NET_WM_WINDOW_TYPE_DIALOG") || is(states, "_NET_WM_STATE_MODAL"))
        entry.layer = WindowLayer::modal;
    else if (is(states, "_NET_WM_STATE_ABOVE") || is(types, "_NET_WM_WINDOW_TYPE_UTILITY") ||
             is(types, "_NET_WM_WINDOW_TYPE_TOOLBAR"))
        entry.layer = WindowLayer::floating;
    if (const auto opacity = x.cardinals(window, "_NET_WM_WINDOW_OPACITY", XA_CARDINAL);
        !opacity.empty())
        entry.alpha = static_cast<double>(opacity.front() & 0xFFFFFFFFUL) / 4294967295.0;
    else
        entry.alpha = 1.0;
    entry.takesPointer = !hasEmptyInputShape(x.display, window);
    shown = attributes.map_state == IsViewable && !is(states, "_NET_WM_STATE_HIDDEN");
    return entry;
}

void X11WindowServer::nameOwners(std::vector<ServerWindow>& windows) const {
    std::map<std::int32_t, std::optional<std::string>> names;
    for (auto& window : windows) {
        if (window.pid > 0) {
            auto [known, added] = names.try_emplace(window.pid);
            if (added)
                if (const auto application = workspace_.application(window.pid))
                    known->second = application->localizedName;
            window.owner = known->second;
        }
        // No application of ours behind it (no _NET_WM_PID): named as the
        // front window would be, by its class, else left unknown.
        if (!window.owner)
            if (const auto application = workspace_.windowApplication(window.id))
                window.owner = application->localizedName;
    }
}

std::optional<std::vector<ServerWindow>> X11WindowServer::onScreenWindows() const {
    std::vector<ServerWindow> shown;
    {
        std::lock_guard lock(mutex_);
        if (!connection_) connection_ = std::make_unique<LinuxWorkspace::Connection>(environment_);
        if (!connection_->connect(environment_)) return std::nullopt;
        auto stack = connection_->stacked(0);
        std::reverse(stack.begin(), stack.end());
        for (auto window : stack) {
            bool onScreen = false;
            if (auto entry = read(window, onScreen); entry && onScreen)
                shown.push_back(std::move(*entry));
        }
    }
    nameOwners(shown);
    return shown;
}

std::optional<ServerWindow> X11WindowServer::window(std::uint64_t id) const {
    std::vector<ServerWindow> found;
    {
        std::lock_guard lock(mutex_);
        if (!connection_) connection_ = std::make_unique<LinuxWorkspace::Connection>(environment_);
        if (!connection_->connect(environment_)) return std::nullopt;
        const auto clients = connection_->stacked(0);
        if (std::find(clients.begin(), clients.end(), id) == clients.end()) return std::nullopt;
        bool onScreen = false;
        if (auto entry = read(static_cast<unsigned long>(id), onScreen))
            found.push_back(std::move(*entry));
    }
    if (found.empty()) return std::nullopt;
    nameOwners(found);
    return found.front();
}

}  // namespace qivra::platform
