#pragma once

#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

#include "editor/menus/MenuLauncherEntries.h"
#include "editor/menus/RecordSheets.h"
#include "editor/menus/ReferenceRows.h"
#include "editor/menus/ShownRecord.h"

namespace qivra::editor {

// The contexts and launchers of the record a detail editor shows (a menu, a
// palette): their rows, the selected position in each, and what adds,
// selects, flips and removes them, every position checked against the
// record as it is now. Main thread only.
template <class Record>
class RecordReferences {
public:
    // Runs an edit of the store that may hand out identifiers; false when
    // it did not happen.
    using StoreEdit = std::function<bool(const std::function<void(DataStore&)>&)>;

    RecordReferences(ShownRecord<Record>& shown, RecordSheets& sheets, StoreEdit editStore)
        : shown_(shown), sheets_(sheets), editStore_(std::move(editStore)) {}

    std::optional<int> selectedContext() const { return selectedContext_; }
    std::optional<int> selectedLauncher() const { return selectedLauncher_; }
    void clearSelections() {
        selectedContext_.reset();
        selectedLauncher_.reset();
    }

    QVariantList contextRows(const DataStore& store) const {
        const Record* record = shown_.current();
        return record ? ReferenceRows::contextRows(record->contexts, store, selectedContext_)
                      : QVariantList();
    }
    QVariantList launcherRows(const DataStore& store, const KeyCodeMap& keys) const {
        const Record* record = shown_.current();
        return record
                   ? ReferenceRows::launcherRows(record->launchers, store, keys, selectedLauncher_)
                   : QVariantList();
    }

    // Each select is false, changing nothing, for a position not in the list.
    bool selectContext(int index) { return select(&Record::contexts, index, selectedContext_); }
    bool selectLauncher(int index) { return select(&Record::launchers, index, selectedLauncher_); }
    void toggleContextActive(int index) { shown_.toggleActive(&Record::contexts, index); }
    void toggleLauncherActive(int index) { shown_.toggleActive(&Record::launchers, index); }
    void removeSelectedContext() { shown_.removeSelected(&Record::contexts, selectedContext_); }
    void removeSelectedLauncher() { shown_.removeSelected(&Record::launchers, selectedLauncher_); }
    // A context picked from the add button's entries; a negative id is none.
    void attachContext(qint64 id) {
        if (id >= 0) shown_.attachContext(EntityID(static_cast<std::uint32_t>(id)));
    }

    // An entry of the launcher menu: -1 opens the hotkey sheet, else the
    // fixed trigger at `key` is made and referenced.
    void addLauncherEntry(int key) {
        if (!shown_.current()) return;
        // The sheet may add after another record is shown: the launcher goes to this one.
        const auto attach = [this, id = *shown_.id()](DataStore& store, EntityID launcherID) {
            shown_.editIn(store, id, [&](Record& record) {
                record.launchers.push_back({launcherID, true});
            });
        };
        if (key == -1) return sheets_.addHotkey(attach);
        const auto& triggers = MenuLauncherEntries::fixedTriggers();
        if (!ReferenceRows::validIndex(key, triggers.size())) return;
        editStore_([&](DataStore& store) {
            MenuLauncherEntries::addLauncher(store, triggers[static_cast<std::size_t>(key)].trigger,
                                             attach);
        });
    }

private:
    template <class Entry>
    bool select(std::vector<Entry> Record::*list, int index, std::optional<int>& selected) {
        if (!shown_.holds(list, index)) return false;
        selected = index;
        return true;
    }

    ShownRecord<Record>& shown_;
    RecordSheets& sheets_;
    StoreEdit editStore_;
    std::optional<int> selectedContext_;
    std::optional<int> selectedLauncher_;
};

}  // namespace qivra::editor
