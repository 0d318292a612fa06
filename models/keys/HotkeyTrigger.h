#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "models/json/Fields.h"

namespace qivra {

// One key combination: a stored key code and the modifier flags held with it.
struct HotkeyStroke {
    std::int64_t keycode = 0;
    std::uint64_t modifiers = 0;

    bool isEmpty() const { return keycode == 0 && modifiers == 0; }
    // Shift, Control, Option and Command agree; other bits are ignored.
    bool modifiersMatch(std::uint64_t flags) const;
    bool matches(std::int64_t otherKeycode, std::uint64_t flags) const;

    friend bool operator==(const HotkeyStroke&, const HotkeyStroke&) = default;
};

// A hotkey launcher's payload: one stroke, or a sequence, with the options
// that say when it fires. `secondKeycode`/`secondModifiers` are the older
// two-stroke form, still read and written.
struct HotkeyTrigger {
    static constexpr float defaultSequenceTimeout = 0.5f;

    std::int64_t keycode = 0;
    std::uint64_t modifiers = 0;
    std::optional<std::int64_t> secondKeycode{};
    std::optional<std::uint64_t> secondModifiers{};
    std::vector<HotkeyStroke> sequenceStrokes{};  // the strokes after the first
    float sequenceTimeout = defaultSequenceTimeout;
    std::optional<float> holdDuration{};
    bool releaseOnly = false;
    bool repeatEnabled = false;
    std::optional<float> repeatDelay{};

    // The first stroke, then `sequenceStrokes`, or else the older second stroke.
    std::vector<HotkeyStroke> allStrokes() const;
    bool isSequence() const { return allStrokes().size() >= 2; }
    // No stroke is empty (a bare A with no modifier counts as empty).
    bool isConfigured() const;
    bool modifiersMatch(std::uint64_t flags) const;

    friend bool operator==(const HotkeyTrigger&, const HotkeyTrigger&) = default;
};

void encodeFields(coding::Fields& out, const HotkeyStroke& stroke);
void from_json(const Json& in, HotkeyStroke& stroke);
// A one-stroke sequence is written in the older form; the default timeout
// is left out.
void encodeFields(coding::Fields& out, const HotkeyTrigger& trigger);
void from_json(const Json& in, HotkeyTrigger& trigger);

}  // namespace qivra
