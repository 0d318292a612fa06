#include "models/store/HotkeyActivation.h"

#include <algorithm>

#include "models/menus/MenuActivation.h"
#include "models/palettes/PalettePresentation.h"

namespace qivra {

namespace {

using Watched = std::function<bool(EntityID)>;

bool referencesWatched(const std::vector<LauncherReference>& references, const Watched& watched) {
    return std::ranges::any_of(references, [&](const LauncherReference& reference) {
        return watched(reference.launcherID);
    });
}

// The references to watched launchers, in order, are the same in both.
bool sameWatchedReferences(const std::vector<LauncherReference>& before,
                           const std::vector<LauncherReference>& after, const Watched& watched) {
    auto from = before.begin();
    auto to = after.begin();
    for (;;) {
        while (from != before.end() && !watched(from->launcherID))
            ++from;
        while (to != after.end() && !watched(to->launcherID))
            ++to;
        if (from == before.end() || to == after.end())
            return from == before.end() && to == after.end();
        if (!(*from++ == *to++)) return false;
    }
}

}  // namespace

bool HotkeyActivation::hasActiveTarget(EntityID launcherID, const DataStore& dataStore,
                                       const EntityIDSet& activeContextIDs) {
    return launchersWithActiveTarget(dataStore, activeContextIDs).contains(launcherID);
}

std::set<EntityID> HotkeyActivation::launchersWithActiveTarget(
    const DataStore& dataStore, const EntityIDSet& activeContextIDs) {
    std::set<EntityID> out;
    const auto take = [&](const std::vector<LauncherReference>& launchers) {
        for (const auto& reference : launchers)
            if (reference.isActive) out.insert(reference.launcherID);
    };
    for (const auto& shortcut : dataStore.shortcuts)
        if (shortcut.isActive && contextsAllow(shortcut.contexts, activeContextIDs))
            take(shortcut.launchers);
    for (const auto& menu : dataStore.menus)
        if (MenuActivation::isEligible(menu, activeContextIDs)) take(menu.launchers);
    for (const auto& palette : dataStore.palettes)
        if (PalettePresentation::isEligible(palette, activeContextIDs)) take(palette.launchers);
    return out;
}

bool HotkeyActivation::targetsMayDiffer(const DataStore& before, const DataStore& after,
                                        const std::function<bool(EntityID)>& watched) {
    if (before.menus != after.menus || before.palettes != after.palettes) return true;
    if (before.shortcuts.size() != after.shortcuts.size()) return true;
    return anyUnshared(before.shortcuts, after.shortcuts, [&](std::size_t i) {
        const Shortcut& was = before.shortcuts[i];
        const Shortcut& is = after.shortcuts[i];
        if (was.id != is.id) return true;
        if (was.launchers != is.launchers &&
            !sameWatchedReferences(was.launchers, is.launchers, watched))
            return true;
        return (was.isActive != is.isActive || was.contexts != is.contexts) &&
               referencesWatched(is.launchers, watched);
    });
}

}  // namespace qivra
