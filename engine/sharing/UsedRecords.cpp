#include "engine/sharing/UsedRecords.h"

#include <unordered_set>

namespace qivra {

namespace {

// The first record of each wanted identifier, in store order.
template <class Record>
std::vector<Record> referenced(const RecordTable<Record>& records,
                               std::unordered_set<EntityID> wanted) {
    std::vector<Record> out;
    for (const auto& record : records)
        if (wanted.erase(record.id) > 0) out.push_back(record);
    return out;
}

}  // namespace

UsedRecords UsedRecords::of(const std::vector<EntityID>& shortcutIDs, const DataStore& store) {
    UsedRecords used;
    std::unordered_set<EntityID> actions;
    std::unordered_set<EntityID> launchers;
    std::unordered_set<EntityID> contexts;
    for (const EntityID id : shortcutIDs) {
        auto shortcut = store.shortcut(id);
        if (!shortcut) continue;
        for (const auto& reference : shortcut->actions)
            actions.insert(reference.actionID);
        for (const auto& reference : shortcut->launchers)
            launchers.insert(reference.launcherID);
        for (const auto& reference : shortcut->contexts)
            contexts.insert(reference.contextID);
        used.shortcuts.push_back(std::move(*shortcut));
    }
    used.actions = referenced(store.actions, std::move(actions));
    used.launchers = referenced(store.launchers, std::move(launchers));
    used.contexts = referenced(store.contexts, std::move(contexts));
    return used;
}

}  // namespace qivra
