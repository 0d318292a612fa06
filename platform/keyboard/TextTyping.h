#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "platform/PostResult.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/time/Sleeper.h"

namespace qivra::platform {

// What became of typing a text: typed whole, cut short by a stop, or typed
// with characters left out (the first reason one was left out).
struct TypedText {
    bool stopped = false;
    std::optional<PostResult> missed;
};

// Types `text` into the window with the keyboard focus, one user-perceived
// character at a time, each as a press and release of key 0 carrying the
// character itself (the synthesizer binds a spare key code for a character
// the layout lacks), so that any script arrives whatever the layout and
// whatever the toolkit. `delay` paces the characters (none after the last);
// a character that cannot be typed is skipped and the rest typed. The
// calling worker waits; never call it on the main thread.
TypedText typeCharacters(KeySynth& keys, const std::string& text, Duration delay, Sleeper& sleeper,
                         std::stop_token stop = {});

}  // namespace qivra::platform
