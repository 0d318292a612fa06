#include "editor/speech/PushToTalkDetector.h"

namespace qivra::editor {

namespace {

using Type = platform::KeyEvent::Type;
using State = PushToTalkTapState;

bool handleDoubleControl(State& state, const platform::KeyEvent& event, double now) {
    if (event.type != Type::flagsChanged) return false;
    if (event.flags & State::cancellingFlags) {
        state.lastControlPressTime = 0;
        state.controlTapArmed = false;
        return false;
    }
    if (event.flags & State::controlFlag) {
        if (state.controlTapArmed && now - state.lastControlPressTime < State::doubleTapWindow) {
            state.controlTapArmed = false;
            state.lastControlPressTime = 0;
            if (state.onPress) state.onPress();
            return true;
        }
        state.lastControlPressTime = now;
        state.controlTapArmed = false;
        return false;
    }
    if (state.lastControlPressTime > 0) state.controlTapArmed = true;
    return false;
}

bool handleKeyStroke(State& state, const platform::KeyEvent& event) {
    if (event.keyCode != state.keyCode) return false;
    if (event.type == Type::keyUp) {
        if (!state.pressed) return false;
        state.pressed = false;
        if (state.onRelease) state.onRelease();
        return true;
    }
    if (event.type != Type::keyDown) return false;
    if ((event.flags & State::comparedFlags) != state.requiredModifiers) return false;
    if (event.isAutoRepeat || state.pressed) return true;
    state.pressed = true;
    if (state.onPress) state.onPress();
    return true;
}

}  // namespace

bool handlePushToTalkEvent(State& state, const platform::KeyEvent& event, double now,
                           bool recordingHotkey) {
    if (recordingHotkey) {
        if (state.pressed && state.onRelease) state.onRelease();
        state.reset();
        return false;
    }
    return state.doubleControl ? handleDoubleControl(state, event, now)
                               : handleKeyStroke(state, event);
}

}  // namespace qivra::editor
