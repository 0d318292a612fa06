#include "engine/HotkeyIndex.h"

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
        byFirstKeycode_[entry.strokes.front().keycode].push_back(std::move(entry));
    }
}

std::uint64_t HotkeyIndex::matchedModifiers(std::uint64_t flags) {
    return KeyCodeMap::relevantModifierFlags(flags);
}

std::span<const HotkeyIndex::Entry> HotkeyIndex::startingWith(std::int64_t keycode) const {
    const auto found = byFirstKeycode_.find(keycode);
    if (found == byFirstKeycode_.end()) return {};
    return found->second;
}

std::vector<platform::InterceptedKey> HotkeyIndex::interceptedKeys() const {
    return {intercepted_.begin(), intercepted_.end()};
}

bool HotkeyIndex::intercepts(std::int64_t keycode, std::uint64_t modifiers) const {
    return intercepted_.contains({keycode, matchedModifiers(modifiers)});
}

}  // namespace qivra
