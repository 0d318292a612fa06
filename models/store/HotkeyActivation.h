#pragma once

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
};

}  // namespace qivra
