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

// What a detail editor does with the contexts and launchers of the record
// it shows, whatever kind of record that is. Main thread only.
class ReferenceLists {
public:
    virtual ~ReferenceLists() = default;
    virtual std::optional<int> selectedContext() const = 0;
    virtual std::optional<int> selectedLauncher() const = 0;
    virtual QVariantList contextRows(const DataStore& store) const = 0;
    virtual QVariantList launcherRows(const DataStore& store, const KeyCodeMap& keys) const = 0;
    virtual QVariantList contextPickerEntries() const = 0;
    // Each select is false, changing nothing, for a position not in the list.
    virtual bool selectContext(int index) = 0;
    virtual bool selectLauncher(int index) = 0;
    virtual void toggleContextActive(int index) = 0;
    virtual void toggleLauncherActive(int index) = 0;
    virtual void removeSelectedContext() = 0;
    virtual void removeSelectedLauncher() = 0;
    // A context picked from the add button's entries; a negative id is none.
    virtual void attachContext(qint64 id) = 0;
    // An entry of the launcher menu: -1 opens the hotkey sheet, else the
    // fixed trigger at `key` is made and referenced.
    virtual void addLauncherEntry(int key) = 0;
};

// The contexts and launchers of the record a detail editor shows (a menu, a
// palette): their rows, the selected position in each, and what adds,
// selects, flips and removes them, every position checked against the
// record as it is now. Main thread only.
template <class Record>
class RecordReferences final : public ReferenceLists {
public:
    // Runs an edit of the store that may hand out identifiers; false when
    // it did not happen.
    using StoreEdit = std::function<bool(const std::function<void(DataStore&)>&)>;

    RecordReferences(ShownRecord<Record>& shown, RecordSheets& sheets, StoreEdit editStore)
        : shown_(shown), sheets_(sheets), editStore_(std::move(editStore)) {}

    std::optional<int> selectedContext() const override { return selectedContext_; }
    std::optional<int> selectedLauncher() const override { return selectedLauncher_; }
    QVariantList contextPickerEntries() const override { return shown_.contextPickerEntries(); }
    void clearSelections() {
        selectedContext_.reset();
        selectedLauncher_.reset();
    }

    QVariantList contextRows(const DataStore& store) const override {
        const Record* record = shown_.current();
        return record ? ReferenceRows::contextRows(record->contexts, store, selectedContext_)
                      : QVariantList();
    }
    QVariantList launcherRows(const DataStore& store, const KeyCodeMap& keys) const override {
        const Record* record = shown_.current();
        return record
                   ? ReferenceRows::launcherRows(record->launchers, store, keys, selectedLauncher_)
                   : QVariantList();
    }

    bool selectContext(int index) override {
        return select(&Record::contexts, index, selectedContext_);
    }
    bool selectLauncher(int index) override {
        return select(&Record::launchers, index, selectedLauncher_);
    }
    void toggleContextActive(int index) override { shown_.toggleActive(&Record::contexts, index); }
    void toggleLauncherActive(int index) override {
        shown_.toggleActive(&Record::launchers, index);
    }
    void removeSelectedContext() override {
        shown_.removeSelected(&Record::contexts, selectedContext_);
    }
    void removeSelectedLauncher() override {
        shown_.removeSelected(&Record::launchers, selectedLauncher_);
    }
    void attachContext(qint64 id) override {
        if (id >= 0) shown_.attachContext(EntityID(static_cast<std::uint32_t>(id)));
    }

    void addLauncherEntry(int key) override {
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
