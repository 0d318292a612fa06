#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/keyboard/KeySynth.h"

namespace qivra::platform {

class X11Connection;
class X11KeyTable;

// Key synthesis in an X11 session through the XTEST extension and the key
// table (docs/X11_INPUT.md): Command is Ctrl, Control is Super, Option is
// Alt. Text is typed on the keys of the current layout where it has them,
// else on spare key codes bound for the moment. Events of the private state
// ignore what the user holds (docs/X11_INPUT.md). Every key it posts is noted
// for the event tap as the product's own. Callable from any thread.
class X11KeySynth final : public KeySynth {
public:
    explicit X11KeySynth(Environment environment = processEnvironment());
    // Lets go of the keys it still holds and clears the spare key codes.
    ~X11KeySynth() override;

    SeamStatus status() const override;
    bool canCreateSource(KeySourceState state) override;
    bool post(const SynthesizedKeyEvent& event) override;

private:
    // Connects when needed and follows keymap changes; false without a display.
    bool refresh();
    void fake(unsigned char keycode, bool down);
    // Before a private-state event: waits (a bounded while) for the user to
    // let go of other keys, and lets go of the modifiers the user holds.
    void setAsideUserKeys();
    bool typeText(const std::string& text);
    bool typeKeysym(unsigned long keysym, int group);
    unsigned char spareFor(unsigned long keysym);
    bool postKey(const SynthesizedKeyEvent& event);
    void releaseHeldKeys();

    const Environment environment_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<X11KeyTable> table_;
    bool hasXTest_ = false;
    int xkbEventBase_ = -1;
    // Keys pressed through post() and not yet released.
    std::set<unsigned char> heldKeys_;
    // Key codes free for binding characters, the turn of the next one, and
    // what each holds now.
    std::vector<unsigned char> spareKeycodes_;
    std::size_t nextSpare_ = 0;
    std::map<unsigned long, unsigned char> boundSpares_;
};

}  // namespace qivra::platform
