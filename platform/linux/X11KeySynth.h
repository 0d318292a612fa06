#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/keyboard/KeySynth.h"

namespace qivra::platform {

// Key synthesis in an X11 session through the XTEST extension. Product key
// codes map to the keys of the US layout; modifiers map as Qt maps them:
// Command to Ctrl, Control to Super, Option to Alt, Shift to Shift. Text is
// typed by binding a spare key code to each character for the moment.
class X11KeySynth final : public KeySynth {
public:
    explicit X11KeySynth(Environment environment = processEnvironment());
    ~X11KeySynth() override;

    SeamStatus status() const override;
    bool canCreateSource(KeySourceState state) override;
    bool post(const SynthesizedKeyEvent& event) override;

private:
    struct Connection;

    bool typeText(const std::string& text);
    bool postKey(const SynthesizedKeyEvent& event);

    mutable std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
    // Modifier flags whose keys the caller pressed and has not released.
    std::uint64_t heldModifiers_ = 0;
    // Key codes free for binding characters, found at the first text, and
    // the turn of the next one.
    std::vector<unsigned char> spareKeycodes_;
    std::size_t nextSpare_ = 0;
};

}  // namespace qivra::platform
