#pragma once

#include <string>

#include "platform/Backend.h"
#include "platform/PostResult.h"
#include "platform/keyboard/KeyEvent.h"

namespace qivra::platform {

// Synthesizes keyboard input at the system's input level, as if typed on the
// keyboard. Callable from any thread.
class KeySynth {
public:
    virtual ~KeySynth() = default;
    virtual SeamStatus status() const = 0;
    // Whether an event source of `state` can be made now.
    virtual bool canCreateSource(KeySourceState state) = 0;
    // Creates and posts one event, or says why it could not (then nothing
    // was posted).
    virtual PostResult post(const SynthesizedKeyEvent& event) = 0;
    // Says that `text` is about to be typed through text events, a character
    // at a time, so that a synthesizer that must prepare keys for characters
    // (binding spare key codes) can prepare them for several at once. Posts
    // nothing; typing something else instead is no fault.
    virtual void expectText(const std::string& text) { (void)text; }
};

}  // namespace qivra::platform
