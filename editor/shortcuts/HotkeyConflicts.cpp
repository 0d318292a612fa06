#include "editor/shortcuts/HotkeyConflicts.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace qivra::editor {

namespace {

std::set<EntityID> activeContexts(const Shortcut& shortcut) {
    std::set<EntityID> ids;
    for (const auto& reference : shortcut.contexts)
        if (reference.isActive) ids.insert(reference.contextID);
    return ids;
}

bool overlap(const std::set<EntityID>& a, const std::set<EntityID>& b) {
    return a.empty() || b.empty() ||
           std::any_of(a.begin(), a.end(), [&](EntityID id) { return b.contains(id); });
}

}  // namespace

std::vector<std::string> hotkeyConflicts(const DataStore& store, const KeyCodeMap& keys) {
    // Each chord's active shortcuts, in store order, each once.
    std::vector<std::pair<std::int64_t, std::uint64_t>> chords;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::vector<const Shortcut*>> users;
    for (const auto& shortcut : store.shortcuts) {
        if (!shortcut.isActive) continue;
        for (const auto& reference : shortcut.launchers) {
            const auto launcher =
                reference.isActive ? store.launcher(reference.launcherID) : std::nullopt;
            const auto* hotkey =
                launcher ? std::get_if<HotkeyTrigger>(&launcher->trigger) : nullptr;
            if (!hotkey || hotkey->isSequence()) continue;
            const auto chord = std::make_pair(hotkey->keycode, hotkey->modifiers);
            auto& list = users[chord];
            if (list.empty()) chords.push_back(chord);
            if (std::find(list.begin(), list.end(), &shortcut) == list.end())
                list.push_back(&shortcut);
        }
    }
    std::vector<std::string> lines;
    for (const auto& chord : chords) {
        const auto& list = users[chord];
        std::vector<const Shortcut*> clashing;
        for (const auto* shortcut : list) {
            const auto contexts = activeContexts(*shortcut);
            const bool clashes = std::any_of(list.begin(), list.end(), [&](const Shortcut* other) {
                return other != shortcut && overlap(contexts, activeContexts(*other));
            });
            if (clashes) clashing.push_back(shortcut);
        }
        if (clashing.empty()) continue;
        std::string names;
        for (std::size_t i = 0; i < clashing.size(); ++i) {
            if (i > 0) names += i + 1 == clashing.size() ? " and " : ", ";
            names += "\u201c" + clashing[i]->name + "\u201d";
        }
        lines.push_back(keys.displayString(chord.first, chord.second) + " starts " + names + ".");
    }
    return lines;
}

}  // namespace qivra::editor
