#include "models/keys/HotkeyTrigger.h"

#include "models/keys/KeyCodeMap.h"

namespace qivra {

bool HotkeyStroke::modifiersMatch(std::uint64_t flags) const {
    return KeyCodeMap::relevantModifierFlags(flags) == KeyCodeMap::relevantModifierFlags(modifiers);
}

bool HotkeyStroke::matches(std::int64_t otherKeycode, std::uint64_t flags) const {
    return keycode == otherKeycode && modifiersMatch(flags);
}

std::vector<HotkeyStroke> HotkeyTrigger::allStrokes() const {
    std::vector<HotkeyStroke> strokes{{keycode, modifiers}};
    if (!sequenceStrokes.empty())
        strokes.insert(strokes.end(), sequenceStrokes.begin(), sequenceStrokes.end());
    else if (secondKeycode)
        strokes.push_back({*secondKeycode, secondModifiers.value_or(0)});
    return strokes;
}

bool HotkeyTrigger::isConfigured() const {
    for (const auto& stroke : allStrokes())
        if (stroke.isEmpty()) return false;
    return true;
}

bool HotkeyTrigger::modifiersMatch(std::uint64_t flags) const {
    return HotkeyStroke{keycode, modifiers}.modifiersMatch(flags);
}

void encodeFields(coding::Fields& out, const HotkeyStroke& stroke) {
    coding::put(out, "keycode", stroke.keycode);
    coding::put(out, "modifiers", stroke.modifiers);
}

void from_json(const Json& in, HotkeyStroke& stroke) {
    stroke.keycode = coding::required<std::int64_t>(in, "keycode");
    stroke.modifiers = coding::required<std::uint64_t>(in, "modifiers");
}

void encodeFields(coding::Fields& out, const HotkeyTrigger& trigger) {
    coding::put(out, "keycode", trigger.keycode);
    coding::put(out, "modifiers", trigger.modifiers);
    if (trigger.sequenceStrokes.size() == 1) {
        coding::put(out, "secondKeycode", trigger.sequenceStrokes.front().keycode);
        coding::put(out, "secondModifiers", trigger.sequenceStrokes.front().modifiers);
    } else {
        coding::putIfPresent(out, "secondKeycode", trigger.secondKeycode);
        coding::putIfPresent(out, "secondModifiers", trigger.secondModifiers);
        if (!trigger.sequenceStrokes.empty())
            coding::put(out, "sequenceStrokes", trigger.sequenceStrokes);
    }
    if (trigger.sequenceTimeout != HotkeyTrigger::defaultSequenceTimeout)
        coding::put(out, "sequenceTimeout", trigger.sequenceTimeout);
    coding::putIfPresent(out, "holdDuration", trigger.holdDuration);
    coding::put(out, "releaseOnly", trigger.releaseOnly);
    coding::put(out, "repeatEnabled", trigger.repeatEnabled);
    coding::putIfPresent(out, "repeatDelay", trigger.repeatDelay);
}

void from_json(const Json& in, HotkeyTrigger& trigger) {
    trigger.keycode = coding::required<std::int64_t>(in, "keycode");
    trigger.modifiers = coding::withDefault<std::uint64_t>(in, "modifiers", 0);
    trigger.secondKeycode = coding::ifPresent<std::int64_t>(in, "secondKeycode");
    trigger.secondModifiers = coding::ifPresent<std::uint64_t>(in, "secondModifiers");
    trigger.sequenceStrokes =
        coding::withDefault(in, "sequenceStrokes", std::vector<HotkeyStroke>{});
    trigger.sequenceTimeout =
        coding::withDefault(in, "sequenceTimeout", HotkeyTrigger::defaultSequenceTimeout);
    trigger.holdDuration = coding::ifPresent<float>(in, "holdDuration");
    trigger.releaseOnly = coding::withDefault(in, "releaseOnly", false);
    trigger.repeatEnabled = coding::withDefault(in, "repeatEnabled", false);
    trigger.repeatDelay = coding::ifPresent<float>(in, "repeatDelay");
    // The older two-stroke form becomes a one-stroke sequence.
    if (trigger.sequenceStrokes.empty() && trigger.secondKeycode)
        trigger.sequenceStrokes = {{*trigger.secondKeycode, trigger.secondModifiers.value_or(0)}};
}

}  // namespace qivra
