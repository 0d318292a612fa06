#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/Environment.h"
#include "platform/keyboard/KeyboardLayout.h"

namespace qivra::platform {

class X11Connection;
class X11KeyTable;

// The keyboard layouts of an X11 display, through XKB. A layout's id is its
// name in the server's rules ("us", "de(nodeadkeys)"), one per group; the
// current one is the group in use. Follows layout changes while running.
// Callable from any thread.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    explicit XkbKeyboardLayout(Environment environment = processEnvironment());
    ~XkbKeyboardLayout() override;

    SeamStatus status() const override;
    std::optional<std::string> currentLayoutID() const override;
    // Whether Caps Lock is locked on now; nothing without a display.
    std::optional<bool> capsLockOn() const override;
    std::optional<std::string> characterFor(
        std::uint16_t keyCode, const std::optional<std::string>& inputSourceID) const override;

private:
    // Connects when needed and reloads the keymap when it changed; false
    // without a display.
    bool refresh() const;
    std::vector<std::string> layoutIDs() const;
    int currentGroup() const;

    const Environment environment_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<X11Connection> connection_;
    mutable std::unique_ptr<X11KeyTable> table_;
};

// The text a keysym types; empty for keysyms that type nothing or only a
// control character.
std::string keysymText(unsigned long keysym);

}  // namespace qivra::platform
