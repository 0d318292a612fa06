#include "engine/HotkeyIndex.h"

#include <algorithm>

#include "models/keys/KeyCodeMap.h"

namespace qivra {

HotkeyIndex::HotkeyIndex(const std::vector<Launcher>& launchers) {
    for (std::size_t position = 0; position < launchers.size(); ++position) {
        const auto* trigger = std::get_if<HotkeyTrigger>(&launchers[position].trigger);
        if (!trigger || !trigger->isConfigured()) continue;
        Entry entry{launchers[position].id, position,
                    trigger->allStrokes(),  trigger->releaseOnly,
                    trigger->repeatEnabled, trigger->repeatDelay,
                    trigger->holdDuration};
        for (auto& stroke : entry.strokes) {
            stroke.modifiers = matchedModifiers(stroke.modifiers);
            intercepted_.insert({stroke.keycode, stroke.modifiers});
        }
        const HotkeyStroke& first = entry.strokes.front();
        if (entry.repeatEnabled) repeatingByKeycode_[first.keycode].push_back(entry.launcherID);
        byFirstStroke_[{first.keycode, first.modifiers}].push_back(std::move(entry));
    }
}

std::uint64_t HotkeyIndex::matchedModifiers(std::uint64_t flags) {
    return KeyCodeMap::relevantModifierFlags(flags);
}

std::span<const HotkeyIndex::Entry> HotkeyIndex::startingWith(const HotkeyStroke& first) const {
    const auto found = byFirstStroke_.find({first.keycode, matchedModifiers(first.modifiers)});
    if (found == byFirstStroke_.end()) return {};
    return found->second;
}

std::span<const EntityID> HotkeyIndex::repeatingOn(std::int64_t keycode) const {
    const auto found = repeatingByKeycode_.find(keycode);
    if (found == repeatingByKeycode_.end()) return {};
    return found->second;
}

std::vector<platform::InterceptedKey> HotkeyIndex::interceptedKeys() const {
    std::vector<platform::InterceptedKey> keys(intercepted_.begin(), intercepted_.end());
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool HotkeyIndex::intercepts(std::int64_t keycode, std::uint64_t modifiers) const {
    return intercepted_.contains({keycode, matchedModifiers(modifiers)});
}

}  // namespace qivra
