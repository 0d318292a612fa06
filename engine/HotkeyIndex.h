#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "models/EntityID.h"
#include "models/keys/HotkeyTrigger.h"
#include "models/launchers/Launcher.h"
#include "platform/keyboard/KeyEvent.h"

namespace qivra {

// The configured hotkey launchers of a store, grouped by their first stroke
// (key code and matched modifiers). Every decision of the matcher starts
// from the first stroke of the candidate sequence (or the released key), so
// one hash lookup replaces a walk over the store, and a key costs the same
// with 100 launchers or 5,000; within a group the store's order is kept.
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

    // Launchers whose first stroke is `first` (modifiers compared as
    // matchedModifiers), in store order.
    std::span<const Entry> startingWith(const HotkeyStroke& first) const;
    // The launchers that repeat while a key with `keycode` is held.
    std::span<const EntityID> repeatingOn(std::int64_t keycode) const;
    // Every stroke of every indexed launcher, each once, in ascending order:
    // the only keys the matcher may swallow.
    std::vector<platform::InterceptedKey> interceptedKeys() const;
    // Whether the stroke is one of interceptedKeys(): one that can start or
    // continue a hotkey.
    bool intercepts(std::int64_t keycode, std::uint64_t modifiers) const;

private:
    struct StrokeHash {
        std::size_t operator()(const platform::InterceptedKey& key) const {
            return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(key.keyCode) * 31 ^
                                              key.modifiers << 20);
        }
    };
    std::unordered_map<platform::InterceptedKey, std::vector<Entry>, StrokeHash> byFirstStroke_;
    std::unordered_map<std::int64_t, std::vector<EntityID>> repeatingByKeycode_;
    std::unordered_set<platform::InterceptedKey, StrokeHash> intercepted_;
};

}  // namespace qivra
