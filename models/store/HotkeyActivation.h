#pragma once

#include <functional>
#include <set>

#include "models/store/DataStore.h"

namespace qivra {

// Whether a matched hotkey launcher would start anything now: only then
// does the engine consume the key.
class HotkeyActivation {
public:
    // An active shortcut, then an eligible menu, then a palette that the
    // launcher reaches through an active reference under the active contexts.
    static bool hasActiveTarget(EntityID launcherID, const DataStore& dataStore,
                                const EntityIDSet& activeContextIDs);
    // Every launcher that has one, in one pass over the store.
    static std::set<EntityID> launchersWithActiveTarget(const DataStore& dataStore,
                                                        const EntityIDSet& activeContextIDs);
    // Whether an edit from `before` to `after` may have changed which of
    // the `watched` launchers have a target, under any active contexts:
    // false when no shortcut or palette changed its references to them,
    // nor, while referencing one, its switch or contexts, and the menus are
    // unchanged. Compares without copying, so a store edit learns
    // cheaply that it left the hotkeys alone.
    static bool targetsMayDiffer(const DataStore& before, const DataStore& after,
                                 const std::function<bool(EntityID)>& watched);
};

}  // namespace qivra
