#include "platform/linux/X11PointerSynth.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/linux/X11Connection.h"

namespace qivra::platform {

namespace {

// How long the server may take to show what a pointer event did.
constexpr auto serverPatience = std::chrono::milliseconds(500);
constexpr auto betweenChecks = std::chrono::microseconds(500);

// Where the pointer is and which buttons are held, as the server has handled
// the events so far.
struct PointerState {
    ScreenPoint at;
    unsigned int buttons = 0;
};

std::optional<PointerState> pointerOf(Display* display) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                       &windowY, &mask))
        return std::nullopt;
    return PointerState{{static_cast<double>(rootX), static_cast<double>(rootY)}, mask};
}

bool pointerAt(Display* display, int x, int y) {
    const auto state = pointerOf(display);
    return state && state->at.x == x && state->at.y == y;
}

// Whether the server showed what `shown` looks for within its patience.
template <class F>
bool serverShows(F shown) {
    const auto deadline = std::chrono::steady_clock::now() + serverPatience;
    while (!shown()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(betweenChecks);
    }
    return true;
}

// One click of `button` per line, at most PointerSynth::maxWheelClicks:
// X11 scrolls by wheel buttons (4 up, 5 down, 6 left, 7 right).
bool turnWheel(X11Connection& connection, std::int32_t lines, unsigned int positive,
               unsigned int negative) {
    Display* display = connection.display();
    const unsigned int button = lines > 0 ? positive : negative;
    const std::int64_t clicks = std::min<std::int64_t>(std::abs(static_cast<std::int64_t>(lines)),
                                                       PointerSynth::maxWheelClicks);
    for (std::int64_t click = 0; click < clicks; ++click)
        if (connection.checked([&] {
                XTestFakeButtonEvent(display, button, True, CurrentTime);
                XTestFakeButtonEvent(display, button, False, CurrentTime);
            }) != Success)
            return false;
    return true;
}

}  // namespace

X11PointerSynth::X11PointerSynth(Environment environment) : environment_(std::move(environment)) {}

X11PointerSynth::~X11PointerSynth() = default;

X11Connection* X11PointerSynth::connect() const {
    if (connection_ && !connection_->isBroken()) return hasXTest_ ? connection_.get() : nullptr;
    if (!reconnect(connection_, environment_)) return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    hasXTest_ = XTestQueryExtension(connection_->display(), &event, &error, &major, &minor);
    return hasXTest_ ? connection_.get() : nullptr;
}

SeamStatus X11PointerSynth::status() const {
    std::lock_guard lock(mutex_);
    if (connect()) return {true, true, {}};
    return {false, false, unreachable()};
}

std::string X11PointerSynth::unreachable() const {
    if (!connection_)
        return "No X display is available, so the pointer cannot be moved (DISPLAY is unset or "
               "unreachable; a Wayland session has none).";
    return "The X server lacks the XTEST extension, so the pointer cannot be moved.";
}

std::optional<ScreenPoint> X11PointerSynth::location() const {
    std::lock_guard lock(mutex_);
    X11Connection* connection = connect();
    if (!connection) return std::nullopt;
    const auto state = pointerOf(connection->display());
    if (!state) return std::nullopt;
    return state->at;
}

PostResult X11PointerSynth::post(const PointerEvent& event) {
    std::lock_guard lock(mutex_);
    X11Connection* connection = connect();
    if (!connection) return PostResult::failed(unreachable());
    const auto refused = [&] {
        return PostResult::failed(connection->isBroken()
                                      ? "The X display closed the connection, so the pointer "
                                        "event was not sent."
                                      : "The X server refused the synthesized pointer event.");
    };
    if (event.kind == PointerEvent::Kind::scroll)
        return turnWheel(*connection, event.wheelY, 4, 5) &&
                       turnWheel(*connection, event.wheelX, 7, 6)
                   ? PostResult::posted()
                   : refused();
    if (!std::isfinite(event.at.x) || !std::isfinite(event.at.y) ||
        std::abs(event.at.x) > maxCoordinate || std::abs(event.at.y) > maxCoordinate)
        return PostResult::failed("The point lies beyond the coordinates an X screen can have.");
    Display* display = connection->display();
    // A held button makes the server report any motion as a drag.
    const bool motionOnly =
        event.kind == PointerEvent::Kind::move || event.kind == PointerEvent::Kind::drag;
    const int x = static_cast<int>(std::lround(event.at.x));
    const int y = static_cast<int>(std::lround(event.at.y));
    if (!motionOnly && pointerAt(display, x, y)) {
        // Already there: no motion, which could end a double click's series.
    } else {
        if (connection->checked([&] { XTestFakeMotionEvent(display, -1, x, y, CurrentTime); }) !=
            Success)
            return refused();
        if (motionOnly) return PostResult::posted();
        if (!serverShows([&] { return pointerAt(display, x, y); }))
            return connection->isBroken()
                       ? refused()
                       : PostResult::failed(
                             "The X server did not bring the pointer to the point in time.");
    }
    const bool left = event.button == MouseButton::left;
    const bool down = event.kind == PointerEvent::Kind::buttonDown;
    if (connection->checked([&] {
            XTestFakeButtonEvent(display, left ? 1 : 3, down ? True : False, CurrentTime);
        }) != Success)
        return refused();
    // A window manager that focuses windows on a click grabs the button
    // synchronously: after a press the server holds every later pointer event
    // back until the manager lets the press through to the window. Events sent
    // meanwhile wait in that queue, and openbox then lets some presses through
    // to no one (about one click in ten, a millisecond apart). So the next
    // event goes only once the server has handled this one, as a hand on a
    // mouse would. Posted either way: a button the user holds too never shows
    // as released.
    const unsigned int mask = left ? Button1Mask : Button3Mask;
    serverShows([&] {
        const auto state = pointerOf(display);
        return !state || ((state->buttons & mask) != 0) == down;
    });
    return PostResult::posted();
}

}  // namespace qivra::platform
