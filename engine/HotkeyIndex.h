#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "models/EntityID.h"
#include "models/keys/HotkeyTrigger.h"
#include "models/launchers/Launcher.h"
#include "platform/keyboard/KeyEvent.h"

namespace qivra {

// The configured hotkey launchers of a store, grouped by the key code of
// their first stroke. Every decision of the matcher starts from the first
// stroke of the candidate sequence (or the released key), so one lookup
// replaces a walk over the whole store; within a group the store's order
// is kept.
class HotkeyIndex {
public:
    struct Entry {
        EntityID launcherID{};
        std::size_t storePosition = 0;  // among the launchers indexed, in store order
        // Modifiers reduced to Shift, Control, Option and Command.
        std::vector<HotkeyStroke> strokes;
        bool releaseOnly = false;
        bool repeatEnabled = false;
        std::optional<float> repeatDelay;
        std::optional<float> holdDuration;

        bool isHold() const { return holdDuration && *holdDuration > 0; }
        bool isSequence() const { return strokes.size() >= 2; }
    };

    HotkeyIndex() = default;
    explicit HotkeyIndex(const std::vector<Launcher>& launchers);

    // The modifiers two strokes are compared on.
    static std::uint64_t matchedModifiers(std::uint64_t flags);

    // Launchers whose first stroke has `keycode`, in store order.
    std::span<const Entry> startingWith(std::int64_t keycode) const;
    // Every stroke of every indexed launcher, each once, in ascending order:
    // the only keys the matcher may swallow.
    std::vector<platform::InterceptedKey> interceptedKeys() const;
    // Whether the stroke is one of interceptedKeys(): one that can start or
    // continue a hotkey.
    bool intercepts(std::int64_t keycode, std::uint64_t modifiers) const;

private:
    std::unordered_map<std::int64_t, std::vector<Entry>> byFirstKeycode_;
    std::set<platform::InterceptedKey> intercepted_;
};

}  // namespace qivra
