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

// Whether the records a table holds may reach other watched launchers after
// the edit: one with other references to them, or that references one and
// changed its contexts or (as `sameSwitch` tells) its on-off switch. Blocks
// both versions share are skipped.
template <class Record, class SameSwitch>
bool reachMayDiffer(const RecordTable<Record>& before, const RecordTable<Record>& after,
                    const Watched& watched, SameSwitch sameSwitch) {
    if (before.size() != after.size()) return true;
    return anyUnshared(before, after, [&](std::size_t i) {
        const Record& was = before[i];
        const Record& is = after[i];
        if (was.id != is.id) return true;
        if (was.launchers != is.launchers &&
            !sameWatchedReferences(was.launchers, is.launchers, watched))
            return true;
        return (!sameSwitch(was, is) || was.contexts != is.contexts) &&
               referencesWatched(is.launchers, watched);
    });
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
    if (before.menus != after.menus) return true;
    // A palette has no switch: its contexts alone make it eligible.
    const auto noSwitch = [](const Palette&, const Palette&) { return true; };
    const auto sameSwitch = [](const Shortcut& was, const Shortcut& is) {
        return was.isActive == is.isActive;
    };
    return reachMayDiffer(before.palettes, after.palettes, watched, noSwitch) ||
           reachMayDiffer(before.shortcuts, after.shortcuts, watched, sameSwitch);
}

}  // namespace qivra
