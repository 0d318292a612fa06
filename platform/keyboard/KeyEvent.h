#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>

namespace qivra::platform {

// One keyboard event as the event tap sees it, in the product's units: the
// stored virtual key code (A = 0, Space = 49) and the modifier flag mask
// (Caps Lock 0x10000, Shift 0x20000, Control 0x40000, Option 0x80000,
// Command 0x100000, Function 0x800000).
struct KeyEvent {
    enum class Type { keyDown, keyUp, flagsChanged };

    Type type = Type::keyDown;
    std::int64_t keyCode = 0;
    std::uint64_t flags = 0;
    // The process that produced the event; our own for synthesized keys.
    std::int32_t sourcePid = 0;
    // A key-down the system repeats while a key is held.
    bool isAutoRepeat = false;

    bool operator==(const KeyEvent&) const = default;
};

// Whether the Apple keyboard reaches the key through fn, so its events
// carry the Function flag: F1 to F20, the arrows, Home, End, Page Up and
// Down, forward delete and Help.
inline bool carriesFunctionFlag(std::uint16_t keyCode) {
    constexpr std::uint16_t keys[] = {122, 120, 99,  118, 96,  97,  98,  100, 101, 109,
                                      103, 111, 105, 107, 113, 106, 64,  79,  80,  90,
                                      123, 124, 125, 126, 115, 119, 116, 121, 117, 114};
    return std::find(std::begin(keys), std::end(keys), keyCode) != std::end(keys);
}

// A key stroke the hotkey matcher may swallow: the key and the modifiers
// (Shift, Control, Option, Command) held with it. Caps Lock and Function
// never count: the stroke matches whether they are held or not.
struct InterceptedKey {
    // The flags a stroke's modifiers are compared on: Shift..Command.
    static constexpr std::uint64_t comparedModifiers = 0x1E0000;

    std::int64_t keyCode = 0;
    std::uint64_t modifiers = 0;

    // Whether `keyCode` pressed with `flags` held is this stroke.
    bool matches(std::int64_t code, std::uint64_t flags) const {
        return code == keyCode && (flags & comparedModifiers) == modifiers;
    }

    auto operator<=>(const InterceptedKey&) const = default;
};

// Which key state a synthesized event starts from: the combined state of
// the user's keyboard (modifiers the user holds add to the event), or a
// private one that ignores what the user holds.
enum class KeySourceState { hidSystem, privateState };

// One key event to synthesize. `text`, when not empty, is the UTF-8 text the
// event types whatever the key code and keyboard layout say.
struct SynthesizedKeyEvent {
    KeySourceState source = KeySourceState::hidSystem;
    std::uint16_t keyCode = 0;
    bool keyDown = true;
    std::uint64_t flags = 0;
    std::string text;

    bool operator==(const SynthesizedKeyEvent&) const = default;
};

}  // namespace qivra::platform
