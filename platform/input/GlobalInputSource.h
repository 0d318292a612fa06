#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Backend.h"
#include "platform/pointer/ScreenPoint.h"

namespace qivra::platform {

// One piece of the user's input to another application, as a listener on the
// whole desktop hears it. Key codes and flags are the product's (KeyEvent.h).
struct GlobalInput {
    enum class Kind { buttonDown, keyDown, scroll };
    enum class Button { left, right, other };

    Kind kind = Kind::keyDown;
    // buttonDown: which button, and where the pointer was on the desktop.
    Button button = Button::left;
    ScreenPoint position{};
    // keyDown: the key, the modifiers held, what it typed with them (Shift
    // and the layout applied; control characters such as "\r" included) and
    // what the key types without any.
    std::uint16_t keyCode = 0;
    std::uint64_t flags = 0;
    std::string characters{};
    std::string charactersIgnoringModifiers{};
    // keyDown: a key typed while the session is locked, into the locker's
    // password prompt; both character texts are then empty.
    bool secure = false;

    bool operator==(const GlobalInput&) const = default;
};

// Hears button presses, key presses and scrolling meant for other
// applications while started, without taking them from anyone. Input to the
// product's own windows is not reported: clicks over them and keys while one
// has the focus. What a key typed is reported whatever has the focus (the
// listener keeps it out of anything stored or sent while a password field
// has it), except while the session is locked: such keys come as secure
// keys, without what they typed. Main thread only; the handler is called there, once per
// input, in the order the input arrived.
class GlobalInputSource {
public:
    using Handler = std::function<void(const GlobalInput&)>;

    virtual ~GlobalInputSource() = default;
    // available: this session lets a program hear the whole desktop's input;
    // the message says why not, in words for the user.
    virtual SeamStatus status() const = 0;
    // What the listener cannot hear in this session though it runs, in words
    // for the user (a Wayland session's own windows); "" when it hears all.
    virtual std::string limitation() const = 0;
    // Starts hearing, replacing an earlier handler; false (and nothing
    // started) when the session cannot.
    virtual bool start(Handler handler) = 0;
    // Stops; no handler call follows.
    virtual void stop() = 0;
};

}  // namespace qivra::platform
