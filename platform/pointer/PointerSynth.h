#pragma once

#include <cstdint>
#include <optional>

#include "platform/Backend.h"
#include "platform/PostResult.h"
#include "platform/pointer/ScreenPoint.h"

namespace qivra::platform {

enum class MouseButton { left, right };

// One pointer event to synthesize. A button event happens at `at`: the
// pointer is brought there first. `clickCount` says which click of a series
// the press or release belongs to (1 single, 2 double…); a desktop that
// counts clicks itself by their timing may ignore it. A drag is a motion to
// `at` with the left button counted as held (a desktop that tracks the
// buttons itself drags with whatever is held). A scroll turns the wheels
// where the pointer is (`at` is not used) by whole lines: `wheelY` up when
// positive, `wheelX` right when positive.
struct PointerEvent {
    enum class Kind { move, buttonDown, buttonUp, drag, scroll };

    Kind kind = Kind::move;
    ScreenPoint at;
    MouseButton button = MouseButton::left;
    int clickCount = 1;
    std::int32_t wheelY = 0;
    std::int32_t wheelX = 0;

    bool operator==(const PointerEvent&) const = default;
};

// Synthesizes pointer input at the system's input level, as if the user
// moved the mouse and pressed its buttons. Callable from any thread.
class PointerSynth {
public:
    // Wheel clicks one scroll event turns at most, per wheel, on a desktop
    // that scrolls by clicks.
    static constexpr std::int32_t maxWheelClicks = 1000;

    virtual ~PointerSynth() = default;
    virtual SeamStatus status() const = 0;
    // Creates and posts one event, or says why it could not (then nothing
    // was posted).
    virtual PostResult post(const PointerEvent& event) = 0;
    // Where the pointer is now; nullopt when that cannot be told.
    virtual std::optional<ScreenPoint> location() const = 0;
};

}  // namespace qivra::platform
