#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Environment.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/linux/OwnKeyEvents.h"

namespace qivra::platform {

// Key synthesis in an X11 session through the XTEST extension and the key
// table (docs/X11_INPUT.md): Command is Ctrl, Control is Super, Option is
// Alt. Text is typed on the keys of the current layout where it has them,
// else on spare key codes bound for the moment. Events of the private state
// ignore the modifiers the user holds (docs/X11_INPUT.md). Every key it posts
// is noted for the event tap as the product's own. A display that appears
// later, or a server that restarts, is connected to afresh. Callable from
// any thread.
class X11KeySynth final : public KeySynth {
public:
    // `ownKeys`: where each key it posts is noted, so that the process's
    // event taps know it for ours.
    explicit X11KeySynth(std::shared_ptr<OwnKeyEvents> ownKeys,
                         Environment environment = processEnvironment());
    // Lets go of the keys it still holds and clears the spare key codes.
    ~X11KeySynth() override;

    SeamStatus status() const override;
    bool canCreateSource(KeySourceState state) override;
    PostResult post(const SynthesizedKeyEvent& event) override;
    void expectText(const std::string& text) override;

private:
    // One connection and everything learnt on it.
    struct Link;

    // The live link, made anew when there is none or the held one broke;
    // nothing without a display. Called with the mutex held.
    Link* connect() const;
    // The live link with the keymap changes of other clients applied.
    Link* refresh();

    const std::shared_ptr<OwnKeyEvents> ownKeys_;
    const Environment environment_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Link> link_;
};

}  // namespace qivra::platform
