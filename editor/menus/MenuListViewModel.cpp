#include "editor/menus/MenuListViewModel.h"

#include "editor/menus/MenuSummaries.h"

namespace qivra::editor {

MenuListViewModel::MenuListViewModel(Dependencies dependencies, QObject* parent)
    : RecordListOf(std::move(dependencies), "menu", &DataStore::menus, parent) {
    rebuild();
}

MenuListViewModel::~MenuListViewModel() = default;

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
    const QVMenu* menu = recordAt(index);
    if (!menu) return {};
    switch (role) {
        case IdRole:
            return QVariant::fromValue<qint64>(menu->id.rawValue);
        case NameRole:
            return QString::fromStdString(menu->name);
        case MainRole:
            return menu->isMainMenu;
        case InBarRole:
            return menu->inBar;
        case LauncherSummaryRole:
            return QString::fromStdString(
                MenuSummaries::launcherSummary(*menu, store(), deps().keys));
        case ItemSummaryRole:
            return QString::fromStdString(MenuSummaries::itemSummary(*menu, store()));
        case SelectedRole:
            return selectedID() == menu->id;
        default:
            return {};
    }
}

bool MenuListViewModel::removeEnabled() const {
    if (!selectedID()) return false;
    const QVMenu* menu = find(*selectedID());
    return !(menu && menu->isMainMenu);
}

QStringList MenuListViewModel::rowMenu(qint64 id) const {
    if (id < 0) return {};
    const QVMenu* menu = find(EntityID(static_cast<std::uint32_t>(id)));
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

void MenuListViewModel::newMenu() {
    append([this](DataStore& store) {
        QVMenu menu = store.makeMenu("New Menu", {});
        if (contextID()) menu.contexts.push_back({*contextID(), true});
        return menu;
    });
}

void MenuListViewModel::duplicateSelected() {
    // The copy is an ordinary menu: one main menu only.
    appendCopy(&DataStore::nextMenu, [](QVMenu& copy) { copy.isMainMenu = false; });
}

void MenuListViewModel::deleteSelected() {
    if (!removeEnabled()) return;
    eraseSelected();
}

}  // namespace qivra::editor
