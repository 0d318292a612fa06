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

// How long a press waits for the server to show the pointer at its point.
constexpr int arrivalChecks = 50;
constexpr auto betweenChecks = std::chrono::milliseconds(2);

std::optional<ScreenPoint> pointerOf(Display* display) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                       &windowY, &mask))
        return std::nullopt;
    return ScreenPoint{static_cast<double>(rootX), static_cast<double>(rootY)};
}

bool pointerAt(Display* display, int x, int y) {
    const auto at = pointerOf(display);
    return at && at->x == x && at->y == y;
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
    if (!connection_)
        return {false, false,
                "There is no X display to move the pointer on (DISPLAY is unset or unreachable; "
                "a Wayland session has none)."};
    return {false, false,
            "The X server lacks the XTEST extension, so the pointer cannot be moved."};
}

std::optional<ScreenPoint> X11PointerSynth::location() const {
    std::lock_guard lock(mutex_);
    X11Connection* connection = connect();
    if (!connection) return std::nullopt;
    return pointerOf(connection->display());
}

bool X11PointerSynth::post(const PointerEvent& event) {
    std::lock_guard lock(mutex_);
    X11Connection* connection = connect();
    if (!connection) return false;
    if (event.kind == PointerEvent::Kind::scroll)
        return turnWheel(*connection, event.wheelY, 4, 5) &&
               turnWheel(*connection, event.wheelX, 7, 6);
    if (!std::isfinite(event.at.x) || !std::isfinite(event.at.y) ||
        std::abs(event.at.x) > maxCoordinate || std::abs(event.at.y) > maxCoordinate)
        return false;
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
            return false;
        if (motionOnly) return true;
        bool arrived = false;
        for (int check = 0; check < arrivalChecks && !arrived; ++check) {
            arrived = pointerAt(display, x, y);
            if (!arrived) std::this_thread::sleep_for(betweenChecks);
        }
        if (!arrived) return false;
    }
    const unsigned int button = event.button == MouseButton::left ? 1 : 3;
    const bool down = event.kind == PointerEvent::Kind::buttonDown;
    return connection->checked([&] {
        XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    }) == Success;
}

}  // namespace qivra::platform
