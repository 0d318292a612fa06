#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace qivra::platform {

// The two-way table between the product's key codes and modifier flags and
// the keys of an X server's keymap. Key codes name physical positions (A = 0
// is the key XKB calls <AC01>), so the table holds for every layout and key
// code numbering; what a key types comes from the keymap's current group.
// Modifiers: Command is Ctrl, Control is Super, Option is Alt, Shift is
// Shift, Caps Lock is Lock. Read once from the server: build a new one when
// the keymap changes.
class X11KeyTable {
public:
    // A key and whether Shift picks the wanted symbol on it.
    struct Stroke {
        KeyCode keycode = 0;
        bool shifted = false;
    };

    explicit X11KeyTable(Display* display);
    ~X11KeyTable();
    X11KeyTable(const X11KeyTable&) = delete;
    X11KeyTable& operator=(const X11KeyTable&) = delete;

    // The XKB name of a key code's position; nothing for keys no PC keyboard
    // has (fn).
    static std::optional<std::string_view> positionName(std::uint16_t keyCode);

    std::optional<KeyCode> keycodeFor(std::uint16_t keyCode) const;
    std::optional<std::uint16_t> keyCodeFor(KeyCode keycode) const;

    // X modifier state to product flags for an event of `keyCode`.
    std::uint64_t flagsFor(unsigned int state, std::optional<std::uint16_t> keyCode) const;
    // Product flags to X modifiers; nothing when a flag has no X modifier.
    // Function is left to the caller, which knows the key.
    std::optional<unsigned int> modifiersFor(std::uint64_t flags) const;
    // The modifiers a grab must not care about: Lock and NumLock.
    unsigned int ignorableModifiers() const { return LockMask | numLockMask_; }
    // The X modifier a modifier key sets, 0 for other keys.
    unsigned int modifierOf(KeyCode keycode) const;

    // The symbol at `level` of the key in `group` (wrapped as the server wraps it).
    KeySym keysymAt(KeyCode keycode, int group, int level) const;
    // The key that types `keysym` in `group` without modifiers or with Shift.
    std::optional<Stroke> strokeFor(KeySym keysym, int group) const;
    int groupCount() const;

private:
    XkbDescPtr keymap_ = nullptr;
    std::map<std::uint16_t, KeyCode> keycodes_;
    std::map<KeyCode, std::uint16_t> keyCodes_;
    std::map<KeyCode, unsigned int> modifierKeys_;
    unsigned int superMask_ = 0, altMask_ = 0, numLockMask_ = 0;
};

}  // namespace qivra::platform
