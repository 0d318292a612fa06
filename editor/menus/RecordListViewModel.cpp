#include "editor/menus/RecordListViewModel.h"

#include "editor/shell/EditorNotifications.h"
#include "editor/shell/StoreEditing.h"

namespace qivra::editor {

RecordListViewModel::RecordListViewModel(Dependencies dependencies, QString noun, QObject* parent)
    : QAbstractListModel(parent),
      deps_(std::move(dependencies)),
      bridge_(deps_.engine),
      noun_(std::move(noun)) {
    connect(&bridge_, &EngineBridge::dataStoreChanged, this, &RecordListViewModel::rebuild);
}

RecordListViewModel::~RecordListViewModel() = default;

int RecordListViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

void RecordListViewModel::setFilter(const QString& searchText, std::optional<EntityID> contextID) {
    if (searchText == searchText_ && contextID == contextID_) return;
    searchText_ = searchText;
    contextID_ = contextID;
    rebuild();
}

void RecordListViewModel::rebuild() {
    auto visible = passing(searchText_.toStdString(), contextID_);
    if (visible == visible_) {
        if (!visible_.empty()) Q_EMIT dataChanged(index(0), index(count() - 1));
    } else {
        beginResetModel();
        visible_ = std::move(visible);
        endResetModel();
    }
    Q_EMIT changed();
}

QString RecordListViewModel::countText() const {
    return QString::number(count()) + " " + noun_ + (count() == 1 ? "" : "s");
}

void RecordListViewModel::setShown(bool shown) {
    if (shown == !observers_.empty()) return;
    observers_.clear();
    if (!shown) return;
    namespace N = EditorNotifications;
    const auto on = [this](const char* name, void (RecordListViewModel::*run)()) {
        observers_.push_back(deps_.notifications.observe(
            name, [this, run](const platform::UserInfo&) { (this->*run)(); }));
    };
    on(N::deleteSelected, &RecordListViewModel::deleteSelectedRecord);
    on(N::duplicateSelected, &RecordListViewModel::duplicateSelectedRecord);
    on(N::editSelected, &RecordListViewModel::editSelected);
}

void RecordListViewModel::select(qint64 id) {
    const std::optional<EntityID> next =
        id < 0 ? std::nullopt : std::optional<EntityID>(static_cast<std::uint32_t>(id));
    if (next == selected_) return;
    selected_ = next;
    rebuild();
}

void RecordListViewModel::editSelected() {
    if (selected_ && exists(*selected_)) Q_EMIT editNameRequested();
}

void RecordListViewModel::addRecord(const std::function<EntityID(DataStore&)>& edit) {
    EntityID created{};
    const bool made = editHandingOutIdentifiers(*deps_.engine, deps_.alerts,
                                                [&](DataStore& store) { created = edit(store); });
    if (!made) return;
    selected_ = created;
    rebuild();
    deps_.edited();
}

void RecordListViewModel::removeSelected(const std::function<void(DataStore&, EntityID)>& erase) {
    if (!selected_) return;
    const EntityID id = *selected_;
    selected_.reset();
    if (exists(id))
        deps_.engine->dataStore.edit([&](DataStore& store) { erase(store, id); });
    else
        rebuild();
    deps_.edited();
}

}  // namespace qivra::editor
