#include "editor/shortcuts/ShortcutListViewModel.h"

#include <QPointer>
#include <algorithm>

#include "editor/shell/BundleExport.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/StoreEditing.h"
#include "editor/shortcuts/ShortcutEditing.h"
#include "engine/sharing/ImportExport.h"
#include "models/text/LocalizedContains.h"
#include "platform/notifications/UserInfo.h"
#include "platform/text/Counted.h"

namespace qivra::editor {

ShortcutListViewModel::ShortcutListViewModel(Dependencies dependencies, QObject* parent)
    : QAbstractListModel(parent), deps_(std::move(dependencies)), bridge_(deps_.engine) {
    connect(&bridge_, &EngineBridge::dataStoreChanged, this, &ShortcutListViewModel::rebuild);
    rebuild();
}

ShortcutListViewModel::~ShortcutListViewModel() = default;

const DataStore& ShortcutListViewModel::store() const {
    return *deps_.engine->dataStore;
}

int ShortcutListViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> ShortcutListViewModel::roleNames() const {
    return {{IdRole, "shortcutID"},
            {NameRole, "name"},
            {ActiveRole, "active"},
            {SelectedRole, "selected"},
            {SummaryRole, "summary"}};
}

QVariant ShortcutListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const EntityID id = visible_[static_cast<std::size_t>(index.row())];
    const auto shortcut = store().shortcut(id);
    if (!shortcut) return {};
    switch (role) {
        case IdRole:
            return QVariant::fromValue<qint64>(id.rawValue);
        case NameRole:
            return QString::fromStdString(shortcut->name);
        case ActiveRole:
            return shortcut->isActive;
        case SelectedRole:
            return selected_.contains(id);
        case SummaryRole: {
            const auto commands = shortcut->actions.size();
            QString summary = QString::fromStdString(
                platform::counted(static_cast<std::int64_t>(commands), "command"));
            for (const auto& reference : shortcut->launchers)
                if (const auto launcher = store().launcher(reference.launcherID))
                    if (const auto* hotkey = std::get_if<HotkeyTrigger>(&launcher->trigger)) {
                        summary += " · " + QString::fromStdString(deps_.hotkeyText(*hotkey));
                        break;
                    }
            return summary;
        }
        default:
            return {};
    }
}

void ShortcutListViewModel::setFilter(const QString& searchText,
                                      std::optional<EntityID> contextID) {
    if (searchText == searchText_ && contextID == contextID_) return;
    searchText_ = searchText;
    contextID_ = contextID;
    rebuild();
}

void ShortcutListViewModel::rebuild() {
    const std::string search = searchText_.toStdString();
    std::vector<EntityID> visible;
    std::size_t selectedFound = 0;
    std::size_t commands = 0;
    std::size_t launchers = 0;
    for (const auto& shortcut : store().shortcuts) {
        selectedFound += selected_.contains(shortcut.id);
        if (!search.empty() && !localizedCaseInsensitiveContains(shortcut.name, search)) continue;
        if (contextID_ && !referencesContext(shortcut, *contextID_)) continue;
        visible.push_back(shortcut.id);
        commands += shortcut.actions.size();
        launchers += shortcut.launchers.size();
    }
    shownCommands_ = commands;
    shownLaunchers_ = launchers;
    // Only a deletion takes shortcuts out of the selection.
    if (selectedFound != selected_.size())
        std::erase_if(selected_, [&](EntityID id) { return !store().shortcut(id); });
    updateRows(std::move(visible));
    Q_EMIT changed();
}

void ShortcutListViewModel::updateRows(std::vector<EntityID> visible) {
    // An edit adds, removes or moves rows in one stretch: the rows before
    // and after it stay, so a view keeps their delegates and its place.
    const auto size = [](const std::vector<EntityID>& rows) {
        return static_cast<int>(rows.size());
    };
    const int common = std::min(size(visible_), size(visible));
    int front = 0;
    while (front < common && visible_[front] == visible[front])
        ++front;
    int back = 0;
    while (back < common - front &&
           visible_[visible_.size() - 1 - back] == visible[visible.size() - 1 - back])
        ++back;
    const int removedLast = size(visible_) - back - 1;
    if (removedLast >= front) {
        beginRemoveRows({}, front, removedLast);
        visible_.erase(visible_.begin() + front, visible_.begin() + removedLast + 1);
        endRemoveRows();
    }
    const int insertedLast = size(visible) - back - 1;
    if (insertedLast >= front) {
        beginInsertRows({}, front, insertedLast);
        visible_.insert(visible_.begin() + front, visible.begin() + front,
                        visible.begin() + insertedLast + 1);
        endInsertRows();
    }
    // The rows that stayed may show a new name, switch or summary; a view
    // reads them again for the delegates it has.
    if (!visible_.empty()) Q_EMIT dataChanged(index(0), index(count() - 1));
}

void ShortcutListViewModel::setShown(bool shown) {
    if (shown == !observers_.empty()) return;
    observers_.clear();
    if (!shown) return;
    const auto on = [this](const char* name, std::function<void(const platform::UserInfo&)> run) {
        observers_.push_back(deps_.notifications.observe(name, std::move(run)));
    };
    namespace N = EditorNotifications;
    on(N::deleteSelected, [this](const platform::UserInfo&) { deleteSelected(); });
    on(N::duplicateSelected, [this](const platform::UserInfo&) { duplicateSelected(); });
    on(N::exportSelected, [this](const platform::UserInfo&) { exportSelected(); });
    on(N::editSelected, [this](const platform::UserInfo&) { editSelected(); });
    on(N::guideCreateLaunchShortcutDraft, [this](const platform::UserInfo& info) {
        createLaunchShortcutDraft(platform::textValue(info, "appName").value_or(""),
                                  platform::textValue(info, "recommendedHotkey").value_or(""));
    });
}

std::vector<EntityID> ShortcutListViewModel::selection() const {
    std::vector<EntityID> ids;
    for (const auto& shortcut : store().shortcuts)
        if (selected_.contains(shortcut.id)) ids.push_back(shortcut.id);
    return ids;
}

qint64 ShortcutListViewModel::detailShortcutID() const {
    return selected_.size() == 1 ? static_cast<qint64>(selected_.begin()->rawValue) : -1;
}

void ShortcutListViewModel::select(qint64 id, bool extend) {
    const EntityID entity{static_cast<std::uint32_t>(id)};
    if (!store().shortcut(entity)) return;
    if (!extend) {
        selectOnly(entity);
        return;
    }
    if (!selected_.erase(entity)) selected_.insert(entity);
    rebuild();
}

void ShortcutListViewModel::selectOnly(EntityID id) {
    selected_ = {id};
    rebuild();
}

bool ShortcutListViewModel::editStore(const std::function<void(DataStore&)>& edit) {
    return editHandingOutIdentifiers(*deps_.engine, deps_.alerts, edit);
}

void ShortcutListViewModel::newShortcut() {
    EntityID created{};
    if (!editStore([&](DataStore& store) { created = addNewShortcut(store); })) return;
    selectOnly(created);
    // A search or a context that hides the new shortcut is cleared, so the
    // user sees the row they are editing.
    if (std::find(visible_.begin(), visible_.end(), created) == visible_.end())
        Q_EMIT revealRequested();
    Q_EMIT editNameRequested(created.rawValue);
}

void ShortcutListViewModel::deleteSelected() {
    const auto ids = selection();
    if (ids.empty()) return;
    deps_.engine->dataStore.edit([&](DataStore& store) { removeShortcuts(store, ids); });
    deps_.engine->noteDataStoreEdited();
}

void ShortcutListViewModel::duplicateSelected() {
    const auto ids = selection();
    if (ids.empty()) return;
    std::optional<EntityID> copy;
    if (!editStore([&](DataStore& store) { copy = store.duplicateShortcut(ids.front()); })) return;
    deps_.engine->noteDataStoreEdited();
    if (copy) selectOnly(*copy);
}

void ShortcutListViewModel::exportSelected() {
    auto ids = selection();
    if (ids.empty()) {
        deps_.alerts.show({"No Shortcuts Selected",
                           "Select one or more shortcuts, then export again.",
                           {},
                           platform::AlertStyle::Informational});
        return;
    }
    // The window, and this list with it, may close while the panel is open.
    const QPointer<ShortcutListViewModel> self(this);
    exportBundle(deps_.filePanels, deps_.queue,
                 {"Export Shortcuts", "Qivra-shortcuts.qvex",
                  [self, ids = std::move(ids)]() -> std::optional<std::string> {
                      if (!self) return std::nullopt;
                      return ImportExport::exportShortcuts(ids, self->store(),
                                                           self->deps_.queue.now());
                  },
                  [self](const std::string& reason) {
                      if (self) self->showExportFailure(reason);
                  }});
}

void ShortcutListViewModel::showExportFailure(const std::string& reason) {
    deps_.alerts.show(
        {"Export Shortcuts", "Export failed: " + reason, {}, platform::AlertStyle::Warning});
}

void ShortcutListViewModel::editSelected() {
    const auto ids = selection();
    if (!ids.empty()) Q_EMIT editNameRequested(ids.front().rawValue);
}

void ShortcutListViewModel::createLaunchShortcutDraft(const std::string& appName,
                                                      const std::string& recommendedHotkey) {
    EntityID created{};
    if (!editStore([&](DataStore& store) { created = addLaunchShortcut(store, appName); })) return;
    selectOnly(created);
    deps_.links.activateGuide(
        {created, appName,
         recommendedHotkey.empty() ? std::nullopt : std::optional<std::string>(recommendedHotkey)});
}

}  // namespace qivra::editor
