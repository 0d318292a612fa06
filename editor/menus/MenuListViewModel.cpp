#include "editor/menus/MenuListViewModel.h"

#include <algorithm>

#include "editor/menus/MenuSummaries.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/StoreEditing.h"
#include "models/text/LocalizedContains.h"

namespace qivra::editor {

namespace {

bool namesContext(const QVMenu& menu, EntityID contextID) {
    return std::any_of(menu.contexts.begin(), menu.contexts.end(),
                       [&](const ContextReference& r) { return r.contextID == contextID; });
}

}  // namespace

MenuListViewModel::MenuListViewModel(Dependencies dependencies, QObject* parent)
    : QAbstractListModel(parent), deps_(std::move(dependencies)), bridge_(deps_.engine) {
    connect(&bridge_, &EngineBridge::dataStoreChanged, this, &MenuListViewModel::rebuild);
    rebuild();
}

MenuListViewModel::~MenuListViewModel() = default;

const DataStore& MenuListViewModel::store() const {
    return *deps_.engine->dataStore;
}

int MenuListViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> MenuListViewModel::roleNames() const {
    return {{IdRole, "menuID"},
            {NameRole, "name"},
            {MainRole, "isMain"},
            {InBarRole, "inBar"},
            {LauncherSummaryRole, "launcherSummary"},
            {ItemSummaryRole, "itemSummary"},
            {SelectedRole, "selected"}};
}

QVariant MenuListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const EntityID id = visible_[static_cast<std::size_t>(index.row())];
    const auto& menus = store().menus;
    const auto menu =
        std::find_if(menus.begin(), menus.end(), [&](const QVMenu& m) { return m.id == id; });
    if (menu == menus.end()) return {};
    switch (role) {
        case IdRole:
            return QVariant::fromValue<qint64>(id.rawValue);
        case NameRole:
            return QString::fromStdString(menu->name);
        case MainRole:
            return menu->isMainMenu;
        case InBarRole:
            return menu->inBar;
        case LauncherSummaryRole:
            return QString::fromStdString(
                MenuSummaries::launcherSummary(*menu, store(), deps_.keys));
        case ItemSummaryRole:
            return QString::fromStdString(MenuSummaries::itemSummary(*menu, store()));
        case SelectedRole:
            return selected_ == id;
        default:
            return {};
    }
}

void MenuListViewModel::setFilter(const QString& searchText, std::optional<EntityID> contextID) {
    if (searchText == searchText_ && contextID == contextID_) return;
    searchText_ = searchText;
    contextID_ = contextID;
    rebuild();
}

void MenuListViewModel::rebuild() {
    const std::string search = searchText_.toStdString();
    std::vector<EntityID> visible;
    for (const auto& menu : store().menus) {
        if (contextID_ && !menu.isMainMenu && !namesContext(menu, *contextID_)) continue;
        if (!search.empty() && !localizedCaseInsensitiveContains(menu.name, search)) continue;
        visible.push_back(menu.id);
    }
    if (visible == visible_) {
        if (!visible_.empty()) Q_EMIT dataChanged(index(0), index(count() - 1));
    } else {
        beginResetModel();
        visible_ = std::move(visible);
        endResetModel();
    }
    Q_EMIT changed();
}

QString MenuListViewModel::countText() const {
    return QString::number(count()) + (count() == 1 ? " menu" : " menus");
}

bool MenuListViewModel::removeEnabled() const {
    if (!selected_) return false;
    const auto menu = store().menu(*selected_);
    return !(menu && menu->isMainMenu);
}

void MenuListViewModel::setShown(bool shown) {
    if (shown == !observers_.empty()) return;
    observers_.clear();
    if (!shown) return;
    namespace N = EditorNotifications;
    const auto on = [this](const char* name, void (MenuListViewModel::*run)()) {
        observers_.push_back(deps_.notifications.observe(
            name, [this, run](const platform::UserInfo&) { (this->*run)(); }));
    };
    on(N::deleteSelected, &MenuListViewModel::deleteSelected);
    on(N::duplicateSelected, &MenuListViewModel::duplicateSelected);
    on(N::editSelected, &MenuListViewModel::editSelected);
}

void MenuListViewModel::select(qint64 id) {
    const std::optional<EntityID> next =
        id < 0 ? std::nullopt : std::optional<EntityID>(static_cast<std::uint32_t>(id));
    if (next == selected_) return;
    selected_ = next;
    rebuild();
}

QStringList MenuListViewModel::rowMenu(qint64 id) const {
    if (id < 0) return {};
    const auto menu = store().menu(EntityID(static_cast<std::uint32_t>(id)));
    if (menu && menu->isMainMenu) return {"Edit", "Duplicate"};
    return {"Edit", "Duplicate", "Delete"};
}

void MenuListViewModel::runRowMenu(qint64 id, const QString& entry) {
    if (!rowMenu(id).contains(entry)) return;
    select(id);
    if (entry == "Edit") editSelected();
    if (entry == "Duplicate") duplicateSelected();
    if (entry == "Delete") deleteSelected();
}

bool MenuListViewModel::editStore(const std::function<void(DataStore&)>& edit) {
    return editHandingOutIdentifiers(*deps_.engine, deps_.alerts, edit);
}

void MenuListViewModel::newMenu() {
    EntityID created{};
    const bool made = editStore([&](DataStore& store) {
        QVMenu menu = store.makeMenu("New Menu", {});
        if (contextID_) menu.contexts.push_back({*contextID_, true});
        created = menu.id;
        store.menus.push_back(std::move(menu));
    });
    if (!made) return;
    selected_ = created;
    rebuild();
    deps_.menusEdited();
}

void MenuListViewModel::duplicateSelected() {
    if (!selected_) return;
    auto source = store().menu(*selected_);
    if (!source) return;
    EntityID created{};
    const bool made = editStore([&](DataStore& store) {
        source->id = store.nextMenu();
        source->name += " Copy";
        // The copy is an ordinary menu: one main menu only.
        source->isMainMenu = false;
        created = source->id;
        store.menus.push_back(std::move(*source));
    });
    if (!made) return;
    selected_ = created;
    rebuild();
    deps_.menusEdited();
}

void MenuListViewModel::deleteSelected() {
    if (!selected_) return;
    const auto menu = store().menu(*selected_);
    if (menu && menu->isMainMenu) return;
    const EntityID id = *selected_;
    selected_.reset();
    if (menu)
        deps_.engine->dataStore.edit([&](DataStore& store) {
            erase_if(store.menus, [&](const QVMenu& m) { return m.id == id; });
        });
    else
        rebuild();
    deps_.menusEdited();
}

void MenuListViewModel::editSelected() {
    if (selected_ && store().menu(*selected_)) Q_EMIT editNameRequested();
}

}  // namespace qivra::editor
