#pragma once

#include <QAbstractListModel>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/shell/AlertModel.h"
#include "editor/shell/EngineBridge.h"
#include "models/keys/KeyCodeMap.h"
#include "models/text/LocalizedContains.h"
#include "platform/notifications/NotificationCenter.h"

namespace qivra::editor {

// The table of a workspace that lists one kind of record (menus, palettes):
// the store's records in store order, narrowed by the sidebar's context and
// the editor's search (the name, ignoring letter case by the user's locale),
// with one selected record, a footer count, and the toolbar's delete,
// duplicate and edit commands answered while shown. RecordListOf<Record>
// holds what depends on the kind. Main thread only.
class RecordListViewModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // -1 for none.
    Q_PROPERTY(qint64 selectedID READ selectedIDValue NOTIFY changed)
    Q_PROPERTY(bool removeEnabled READ removeEnabled NOTIFY changed)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::NotificationCenter& notifications;
        AlertModel& alerts;
        KeyCodeMap keys;
        // Tells the engine the records changed (saves and redraws them).
        std::function<void()> edited;
    };

    ~RecordListViewModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;

    void setFilter(const QString& searchText, std::optional<EntityID> contextID);
    // Observes the toolbar's commands only while shown.
    void setShown(bool shown);
    const std::vector<EntityID>& visibleIDs() const { return visible_; }
    int count() const { return static_cast<int>(visible_.size()); }
    // "0 menus", "1 menu", ...
    QString countText() const;
    std::optional<EntityID> selectedID() const { return selected_; }
    qint64 selectedIDValue() const { return selected_ ? selected_->rawValue : -1; }
    virtual bool removeEnabled() const { return selected_.has_value(); }

    Q_INVOKABLE void select(qint64 id);
    // Puts the focus on the selected record's name.
    Q_INVOKABLE void editSelected();

Q_SIGNALS:
    void changed();
    void editNameRequested();

protected:
    // `noun` names one record ("menu"); the footer adds an "s".
    RecordListViewModel(Dependencies dependencies, QString noun, QObject* parent);

    const DataStore& store() const { return *deps_.engine->dataStore; }
    const Dependencies& deps() const { return deps_; }
    std::optional<EntityID> contextID() const { return contextID_; }
    // The records that pass the filter, in store order.
    virtual std::vector<EntityID> passing(const std::string& search,
                                          std::optional<EntityID> contextID) const = 0;
    virtual bool exists(EntityID id) const = 0;
    // The toolbar's commands.
    virtual void duplicateSelectedRecord() = 0;
    virtual void deleteSelectedRecord() = 0;

    // Runs `edit`, which takes its identifier before it writes; a full
    // counter shows its alert and changes nothing. Then selects `created`
    // and tells the engine.
    void addRecord(const std::function<EntityID(DataStore&)>& edit);
    // Clears the selection, runs `erase` when the selected record exists,
    // and tells the engine.
    void removeSelected(const std::function<void(DataStore&, EntityID)>& erase);
    void rebuild();

private:
    Dependencies deps_;
    EngineBridge bridge_;
    QString noun_;
    QString searchText_;
    std::optional<EntityID> contextID_;
    std::vector<EntityID> visible_;
    std::optional<EntityID> selected_;
    std::vector<platform::NotificationCenter::Registration> observers_;
};

// The list over the store's table of `Record` (which has `id`, `name` and
// `contexts`). A record passes the sidebar's context when it names it,
// active or not, or when `listedEverywhere` says so.
template <class Record>
class RecordListOf : public RecordListViewModel {
protected:
    using Table = RecordTable<Record> DataStore::*;

    RecordListOf(Dependencies dependencies, QString noun, Table table, QObject* parent)
        : RecordListViewModel(std::move(dependencies), std::move(noun), parent), table_(table) {}

    virtual bool listedEverywhere(const Record&) const { return false; }

    // The record of a visible row; null when the row or the record is gone.
    const Record* recordAt(const QModelIndex& index) const {
        if (!index.isValid() || index.row() >= count()) return nullptr;
        return find(visibleIDs()[static_cast<std::size_t>(index.row())]);
    }
    const Record* find(EntityID id) const {
        const auto& records = store().*table_;
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const Record& r) { return r.id == id; });
        return found == records.end() ? nullptr : &*found;
    }
    // Appends `make`'s record, whose identifier it takes before any write.
    void append(const std::function<Record(DataStore&)>& make) {
        addRecord([&](DataStore& store) {
            Record record = make(store);
            const EntityID id = record.id;
            (store.*table_).push_back(std::move(record));
            return id;
        });
    }
    // Appends a copy of the selected record named "<name> Copy", under the
    // identifier `next` hands out; `adjust` changes the copy further.
    void appendCopy(EntityID (DataStore::*next)(),
                    const std::function<void(Record&)>& adjust = {}) {
        const auto selected = selectedID();
        const Record* source = selected ? find(*selected) : nullptr;
        if (!source) return;
        Record copy = *source;
        append([&](DataStore& store) {
            copy.id = (store.*next)();
            copy.name += " Copy";
            if (adjust) adjust(copy);
            return copy;
        });
    }
    void eraseSelected() {
        removeSelected([table = table_](DataStore& store, EntityID id) {
            erase_if(store.*table, [&](const Record& r) { return r.id == id; });
        });
    }

    std::vector<EntityID> passing(const std::string& search,
                                  std::optional<EntityID> contextID) const override {
        std::vector<EntityID> ids;
        for (const auto& record : store().*table_) {
            if (contextID && !listedEverywhere(record) &&
                std::none_of(record.contexts.begin(), record.contexts.end(),
                             [&](const ContextReference& r) { return r.contextID == *contextID; }))
                continue;
            if (!search.empty() && !localizedCaseInsensitiveContains(record.name, search)) continue;
            ids.push_back(record.id);
        }
        return ids;
    }
    bool exists(EntityID id) const override { return find(id) != nullptr; }

private:
    Table table_;
};

}  // namespace qivra::editor
