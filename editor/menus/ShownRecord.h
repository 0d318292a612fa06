#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "editor/menus/ContextPicker.h"
#include "editor/menus/ReferenceRows.h"
#include "engine/QVEngine.h"

namespace qivra::editor {

// The record a detail editor shows (a menu, a palette): found by identifier
// in the engine's store on every read and write, and remembered as last
// seen, so that a change of its whole value can be told from other edits
// of the store. Main thread only.
template <class Record>
class ShownRecord {
public:
    using Table = RecordTable<Record> DataStore::*;

    ShownRecord(QVEngine& engine, Table table) : engine_(engine), table_(table) {}

    std::optional<EntityID> id() const { return id_; }
    // Shows `id`; its value now is the first seen, not a change.
    void show(std::optional<EntityID> id) {
        id_ = id;
        remember();
    }
    // The record in the store now; null when none is shown or it is gone.
    const Record* current() const {
        if (!id_) return nullptr;
        const auto& records = (*engine_.dataStore).*table_;
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const Record& r) { return r.id == *id_; });
        return found == records.end() ? nullptr : &*found;
    }
    // After a store change: whether the shown record is still there and
    // differs from its value last seen. Remembers the value now.
    bool changedSinceSeen() {
        const Record* record = current();
        const bool changed = record && seen_ && seen_->id == record->id && !(*seen_ == *record);
        remember();
        return changed;
    }
    // Runs `edit` on the shown record in an edit of the store; nothing when
    // it is gone.
    void edit(const std::function<void(Record&)>& edit) {
        if (current()) engine_.dataStore.edit([&](DataStore& store) { editIn(store, edit); });
    }
    // The same inside an edit of `store` that the caller runs. Only the
    // record's own block of the table is copied.
    void editIn(DataStore& store, const std::function<void(Record&)>& edit) const {
        if (id_) editIn(store, *id_, edit);
    }
    // The same for the record `id`, which may no longer be the one shown.
    void editIn(DataStore& store, EntityID id, const std::function<void(Record&)>& edit) const {
        auto& records = store.*table_;
        const auto& scan = std::as_const(records);
        const auto found =
            std::find_if(scan.begin(), scan.end(), [&](const Record& r) { return r.id == id; });
        if (found != scan.end()) edit(records[static_cast<std::size_t>(found - scan.begin())]);
    }

    // Whether `index` is a position in the shown record's `list`.
    template <class Entry>
    bool holds(std::vector<Entry> Record::*list, std::optional<int> index) const {
        const Record* record = current();
        return record && ReferenceRows::validIndex(index, (record->*list).size());
    }
    // Flips the active flag of the entry at `index` of `list`.
    template <class Entry>
    void toggleActive(std::vector<Entry> Record::*list, int index) {
        edit([&](Record& record) {
            auto& entries = record.*list;
            if (ReferenceRows::validIndex(index, entries.size()))
                entries[static_cast<std::size_t>(index)].isActive ^= true;
        });
    }
    // Removes the entry at `selected` from `list` and clears `selected`;
    // nothing when it is no position there.
    template <class Entry>
    void removeSelected(std::vector<Entry> Record::*list, std::optional<int>& selected) {
        if (!holds(list, selected)) return;
        const int index = *selected;
        selected.reset();
        edit([&](Record& record) { (record.*list).erase((record.*list).begin() + index); });
    }
    // Adds an active reference to `contextID` unless the record has one.
    void attachContext(EntityID contextID) {
        edit([&](Record& record) {
            if (std::none_of(record.contexts.begin(), record.contexts.end(),
                             [&](const ContextReference& r) { return r.contextID == contextID; }))
                record.contexts.push_back({contextID, true});
        });
    }
    // What the add-context button offers: the contexts the record does not
    // reference yet.
    QVariantList contextPickerEntries() const {
        EntityIDSet used;
        if (const Record* record = current())
            for (const auto& reference : record->contexts)
                used.insert(reference.contextID);
        return ContextPicker::pickerEntries((*engine_.dataStore).contexts, used);
    }

private:
    void remember() {
        const Record* record = current();
        seen_ = record ? std::optional<Record>(*record) : std::nullopt;
    }

    QVEngine& engine_;
    Table table_;
    std::optional<EntityID> id_;
    std::optional<Record> seen_;
};

}  // namespace qivra::editor
