#pragma once

#include "platform/Backend.h"
#include "platform/pointer/ScreenPoint.h"

namespace qivra::platform {

enum class MouseButton { left, right };

// One pointer event to synthesize. A button event happens at `at`: the
// pointer is brought there first. `clickCount` says which click of a series
// the press or release belongs to (1 single, 2 double…); a desktop that
// counts clicks itself by their timing may ignore it.
struct PointerEvent {
    enum class Kind { move, buttonDown, buttonUp };

    Kind kind = Kind::move;
    ScreenPoint at;
    MouseButton button = MouseButton::left;
    int clickCount = 1;

    bool operator==(const PointerEvent&) const = default;
};

// Synthesizes pointer input at the system's input level, as if the user
// moved the mouse and pressed its buttons. Callable from any thread.
class PointerSynth {
public:
    virtual ~PointerSynth() = default;
    virtual SeamStatus status() const = 0;
    // Creates and posts one event; false when it could not be made, in which
    // case nothing was posted.
    virtual bool post(const PointerEvent& event) = 0;
};

}  // namespace qivra::platform
