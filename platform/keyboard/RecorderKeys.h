#pragma once

#include <cstdint>
#include <optional>

namespace qivra::platform {

// What the window toolkit tells of one key event delivered to our own
// window: the native key and modifier state (an X keycode and X state on
// X11) and the toolkit's portable key and modifiers (Qt::Key and
// Qt::KeyboardModifiers).
struct RecorderKeyEvent {
    bool press = true;
    std::uint32_t nativeScanCode = 0;
    std::uint32_t nativeModifiers = 0;
    int toolkitKey = 0;
    int toolkitModifiers = 0;
};

// One key event in stored key codes and modifier flags.
struct RecordedKey {
    // A modifier key went down or up; `flags` is the state after it.
    bool isModifierChange = false;
    std::uint16_t keyCode = 0;
    std::uint64_t flags = 0;
};

// Turns the key events of the editor's own windows into the key codes and
// flags the event tap reports for the same keys, so that a recorded
// combination is the one the tap matches later. Main thread only.
class RecorderKeys {
public:
    virtual ~RecorderKeys() = default;
    // Nothing for a key without a stored code.
    virtual std::optional<RecordedKey> read(const RecorderKeyEvent& event) const = 0;
    // The modifiers held now, read from the system rather than from an event.
    virtual std::uint64_t heldModifiers() const = 0;
};

}  // namespace qivra::platform
