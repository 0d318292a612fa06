#pragma once

#include <vector>

#include "models/store/DataStore.h"

namespace qivra::bench {

// Every record of a store copied into lists of their own: what one copy of
// the store cost before copies shared their records. Edits of large stores
// are measured against it, so a goal of "a few copies of the store" still
// scales with the store's records rather than with its count of blocks.
struct RecordCopy {
    explicit RecordCopy(const DataStore& store)
        : actions(store.actions.begin(), store.actions.end()),
          shortcuts(store.shortcuts.begin(), store.shortcuts.end()),
          launchers(store.launchers.begin(), store.launchers.end()),
          contexts(store.contexts.begin(), store.contexts.end()),
          menus(store.menus.begin(), store.menus.end()),
          palettes(store.palettes.begin(), store.palettes.end()) {}

    std::vector<Action> actions;
    std::vector<Shortcut> shortcuts;
    std::vector<Launcher> launchers;
    std::vector<Context> contexts;
    std::vector<QVMenu> menus;
    std::vector<Palette> palettes;
};

}  // namespace qivra::bench
