#include "editor/shell/DeletionHistory.h"

#include <algorithm>
#include <set>

namespace qivra::editor {

namespace {

template <class Record>
std::set<EntityID> identifiers(const RecordTable<Record>& table) {
    std::set<EntityID> ids;
    for (const auto& record : table)
        ids.insert(record.id);
    return ids;
}

template <class Record>
bool lostRecords(const RecordTable<Record>& before, const RecordTable<Record>& after) {
    if (after.size() >= before.size() && identifiers(before) == identifiers(after)) return false;
    const auto kept = identifiers(after);
    return std::any_of(before.begin(), before.end(),
                       [&](const Record& record) { return !kept.contains(record.id); });
}

// A shortcut that lost launcher or context references it had.
bool lostReferences(const DataStore& before, const DataStore& after) {
    for (const auto& shortcut : after.shortcuts) {
        const auto old = before.shortcut(shortcut.id);
        if (old && (shortcut.launchers.size() < old->launchers.size() ||
                    shortcut.contexts.size() < old->contexts.size() ||
                    shortcut.actions.size() < old->actions.size()))
            return true;
    }
    return false;
}

bool isDeletion(const DataStore& before, const DataStore& after) {
    if (sharesRecords(before, after)) return false;
    return lostRecords(before.actions, after.actions) ||
           lostRecords(before.shortcuts, after.shortcuts) ||
           lostRecords(before.launchers, after.launchers) ||
           lostRecords(before.contexts, after.contexts) || lostRecords(before.menus, after.menus) ||
           lostRecords(before.palettes, after.palettes) || lostReferences(before, after);
}

// Puts back into `current` the records of `before` that `after` lacks, at
// their former place, and the records the deletion changed (from `before`
// to `after`) that are unchanged since.
template <class Record>
void restore(RecordTable<Record>& current, const RecordTable<Record>& before,
             const RecordTable<Record>& after) {
    const auto kept = identifiers(after);
    const auto present = identifiers(current);
    for (std::size_t index = 0; index < before.size(); ++index) {
        const Record& record = before[index];
        if (!kept.contains(record.id)) {
            if (present.contains(record.id)) continue;
            const auto at = std::min(index, current.size());
            current.insert(current.cbegin() + static_cast<std::ptrdiff_t>(at), record);
            continue;
        }
        const auto deleted = std::find_if(after.begin(), after.end(),
                                          [&](const Record& r) { return r.id == record.id; });
        if (*deleted == record) continue;
        for (auto now = current.begin(); now != current.end(); ++now)
            if (now->id == record.id) {
                if (*now == *deleted) *now = record;
                break;
            }
    }
}

}  // namespace

DeletionHistory::DeletionHistory(std::shared_ptr<QVEngine> engine)
    : engine_(std::move(engine)), last_(*engine_->dataStore) {
    subscription_ = engine_->dataStore.stream().subscribe(
        [this](const DataStore& store) { storeChanged(store); });
}

DeletionHistory::~DeletionHistory() {
    engine_->dataStore.stream().unsubscribe(subscription_);
}

void DeletionHistory::storeChanged(const DataStore& store) {
    const bool deleted = !undoing_ && isDeletion(last_, store);
    if (deleted) deletions_.push_back({last_, store});
    last_ = store;
    if (deleted && onChange) onChange();
}

bool DeletionHistory::undo() {
    if (deletions_.empty()) return false;
    const Deletion deletion = std::move(deletions_.back());
    deletions_.pop_back();
    undoing_ = true;
    engine_->dataStore.edit([&](DataStore& store) {
        restore(store.actions, deletion.before.actions, deletion.after.actions);
        restore(store.shortcuts, deletion.before.shortcuts, deletion.after.shortcuts);
        restore(store.launchers, deletion.before.launchers, deletion.after.launchers);
        restore(store.contexts, deletion.before.contexts, deletion.after.contexts);
        restore(store.menus, deletion.before.menus, deletion.after.menus);
        restore(store.palettes, deletion.before.palettes, deletion.after.palettes);
    });
    undoing_ = false;
    engine_->noteDataStoreEdited();
    if (onChange) onChange();
    return true;
}

void DeletionHistory::clear() {
    if (deletions_.empty()) return;
    deletions_.clear();
    if (onChange) onChange();
}

}  // namespace qivra::editor
