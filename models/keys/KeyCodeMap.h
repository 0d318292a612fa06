#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "models/keys/HotkeyTrigger.h"
#include "models/keys/ModifierFlags.h"
#include "platform/keyboard/KeyEvent.h"
#include "platform/keyboard/KeyboardLayout.h"

namespace qivra {

// Key codes and modifier flags as text and back, written as Qt writes a key
// sequence on Linux ("Ctrl+Alt+K", "Super+F1"): the stored Command flag is
// Ctrl, Control is Super, Option is Alt. Character keys are named after what
// they type on the keyboard layout; every other key comes from a fixed table.
class KeyCodeMap {
public:
    // Shift..Command: the flags a stroke is compared on, as the event tap does.
    static constexpr std::uint64_t relevantModifierMask =
        platform::InterceptedKey::comparedModifiers;

    explicit KeyCodeMap(std::shared_ptr<const platform::KeyboardLayout> layout);

    // --- rules that need no layout ---
    static std::uint64_t relevantModifierFlags(std::uint64_t flags) {
        return flags & relevantModifierMask;
    }
    static bool isEmptyHotkey(std::int64_t keycode, std::uint64_t modifiers) {
        return keycode == 0 && modifiers == 0;
    }
    static bool hasRecordedHotkey(std::int64_t keycode, std::uint64_t modifiers) {
        return !isEmptyHotkey(keycode, modifiers);
    }
    // The packed form: key code in the low byte, modifier flags above.
    static std::int64_t combine(std::int64_t keycode, std::uint64_t modifiers) {
        return keycode | static_cast<std::int64_t>(modifiers);
    }
    static std::int64_t extractKeycode(std::int64_t packed) { return packed & 0xFF; }
    static std::uint64_t extractModifiers(std::int64_t packed) {
        return static_cast<std::uint64_t>(packed) & 0xFFFF0000;
    }
    // Drops Caps Lock and everything below it, and every bit above 31.
    static HotkeyStroke recordedHotkey(std::int64_t keycode, std::uint64_t flags) {
        return {keycode, flags & 0xFFFE0000};
    }
    static bool isFunctionKey(std::int64_t keycode);
    // A function key, or any key with Shift, Control, Option or Command.
    static bool canRecordLauncher(std::int64_t keycode, std::uint64_t flags);
    // The modifiers alone in the display order ("Super+Ctrl+Alt+Shift",
    // then CapsLock and Fn), each when set; "" for none.
    static std::string modifierNames(std::uint64_t flags);
    // The flag a modifier's name means, in any letter case, or nothing:
    // ctrl/control/cmd/command → Command (Ctrl), alt/option/opt → Option,
    // super/meta/win → Control (Super), shift → Shift.
    static std::optional<std::uint64_t> modifierFlagNamed(std::string_view name);
    // Those names, listed for a message that refuses another one ("ctrl,
    // control, cmd, …").
    static std::string acceptedModifierNames();
    // The fixed table's name for a key ("F5", "Space", "Return"), if it has one.
    static std::optional<std::string_view> tableName(std::int64_t keycode);

    // --- rules that read the layout ---
    // "unknown" when the system names no current layout.
    std::string currentKeyboardLayoutID() const;
    std::optional<std::string> characterForKeyCode(
        std::int64_t keycode, const std::optional<std::string>& inputSourceID = std::nullopt) const;
    // A single key's name, for lists and labels ("A", "F5", "Key10").
    std::string keyName(std::int64_t keycode) const;
    // The one text form of a key combination shown to people and agents,
    // Qt's Linux text of it ("Ctrl+Shift+A", "Super+Alt+F1", "Space"; Meta
    // is called Super). Caps Lock and Fn are left out.
    std::string displayString(std::int64_t keycode, std::uint64_t modifiers) const;
    // Reads a displayString back, or the glyph form earlier versions wrote
    // ("⌃⌥K", "⇧⌘A"); nothing when no key of the layout fits.
    std::optional<HotkeyStroke> parse(std::string_view text) const;

    // A written combination split into the modifiers in front of the key
    // (glyphs "⌃⌥K" or names "Super+Alt+K") and the key's own text, trimmed.
    struct WrittenKey {
        std::uint64_t modifiers = 0;
        std::string key;
    };
    static WrittenKey splitModifiers(std::string_view text);

private:
    std::optional<std::string> currentCharacter(std::int64_t keycode) const;

    std::shared_ptr<const platform::KeyboardLayout> layout_;
};

}  // namespace qivra
