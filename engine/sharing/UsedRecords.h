#pragma once

#include <vector>

#include "models/store/DataStore.h"

namespace qivra {

// Chosen shortcuts with the commands, launchers and contexts they name
// directly (active references or not), as exports carry them: each shortcut
// once per time it was asked for, each used record once, in store order.
// Identifiers that name nothing are skipped; references keep them.
struct UsedRecords {
    std::vector<Shortcut> shortcuts;
    std::vector<Action> actions;
    std::vector<Launcher> launchers;
    std::vector<Context> contexts;

    static UsedRecords of(const std::vector<EntityID>& shortcutIDs, const DataStore& store);
};

}  // namespace qivra
