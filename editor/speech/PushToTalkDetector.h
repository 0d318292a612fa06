#pragma once

#include <cstdint>
#include <functional>

#include "platform/keyboard/KeyEvent.h"

namespace qivra::editor {

// What the push-to-talk key detection knows between two key events: the
// preset's stroke, whether its press was reported, and the progress of a
// double tap of Control. Written by the speech manager while no tap runs,
// and by `handlePushToTalkEvent` on the tap's thread while one does.
struct PushToTalkTapState {
    static constexpr std::uint64_t controlFlag = 0x40000;
    // Shift, Control, Option and Command: the flags a stroke compares.
    static constexpr std::uint64_t comparedFlags = platform::InterceptedKey::comparedModifiers;
    // Shift, Option and Command: any of them cancels a double tap.
    static constexpr std::uint64_t cancellingFlags = 0x1A0000;
    static constexpr double doubleTapWindow = 0.4;

    std::int64_t keyCode = 0;
    std::uint64_t requiredModifiers = 0;
    bool pressed = false;
    bool doubleControl = false;
    // Seconds of the first Control press of a double tap; 0: none.
    double lastControlPressTime = 0;
    bool controlTapArmed = false;
    // Told of a press and of the end of a reported press. They must only
    // hand the work on (post it): the tap waits for the answer.
    std::function<void()> onPress;
    std::function<void()> onRelease;

    // Forgets any press and double tap in progress.
    void reset() {
        pressed = false;
        lastControlPressTime = 0;
        controlTapArmed = false;
    }
};

// Decides from `state` alone whether the tap swallows `event` (true) or lets
// it through, and reports presses and releases through the state's
// callbacks. `now` is the event's time in seconds; `recordingHotkey` whether
// the editor records a hotkey (everything passes then). Allocates nothing.
bool handlePushToTalkEvent(PushToTalkTapState& state, const platform::KeyEvent& event, double now,
                           bool recordingHotkey);

}  // namespace qivra::editor
