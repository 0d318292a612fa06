#include "app/StatusBarMenuManager.h"

#include <algorithm>

#include "models/menus/MenuActivation.h"

namespace qivra::app {

namespace {

const char* flag(bool value) {
    return value ? "true" : "false";
}

std::string paramsText(const MenuItemParams& params) {
    std::string text(MenuItemParams::caseNames[static_cast<std::size_t>(params.kind)]);
    switch (params.kind) {
        case MenuItemParams::Case::shortcutRef:
        case MenuItemParams::Case::actionRef:
        case MenuItemParams::Case::submenuRef:
            return text + "(" + std::to_string(params.id.rawValue) + ")";
        case MenuItemParams::Case::labeledSeparator:
            // Length first, so no label can pass for another item list.
            return text + "(" + std::to_string(params.label.size()) + ":" + params.label + ")";
        case MenuItemParams::Case::builtIn:
            return text + "(" + std::to_string(static_cast<int>(params.item)) + ")";
        case MenuItemParams::Case::separator:
            break;
    }
    return text;
}

bool runsSomething(const std::vector<MenuEntry>& entries) {
    return entries.size() == 1 && entries.front().kind == MenuEntry::Kind::action &&
           entries.front().action;
}

}  // namespace

StatusBarMenuManager::StatusBarMenuManager(platform::StatusBar& bar,
                                           std::function<EngineState()> engineState)
    : bar_(bar), engineState_(std::move(engineState)) {}

std::string StatusBarMenuManager::fingerprint(const QVMenu& menu) {
    std::string items;
    for (const auto& item : menu.items) {
        if (!items.empty()) items += ",";
        items += std::string(flag(item.isActive)) + ":" +
                 std::to_string(static_cast<int>(item.itemType)) + ":" + paramsText(item.params);
    }
    const std::size_t iconHash =
        menu.iconData
            ? std::hash<std::string_view>()(std::string_view(
                  reinterpret_cast<const char*>(menu.iconData->data()), menu.iconData->size()))
            : 0;
    return std::to_string(menu.id.rawValue) + "|" + menu.name + "|" + flag(menu.imageInBar) + "|" +
           flag(menu.nameInBar) + "|" + flag(menu.imageIsTemplate) + "|" + flag(menu.showImage) +
           "|" + flag(menu.showCombo) + "|" + menu.barSymbolName.value_or("") + "|" +
           std::to_string(iconHash) + "|" + items;
}

std::string StatusBarMenuManager::barSymbol(const QVMenu& menu, std::size_t position) {
    if (menu.barSymbolName) return *menu.barSymbolName;
    return position == 1 ? "bolt.horizontal.fill" : "bolt.fill";
}

std::vector<MenuEntry> StatusBarMenuManager::build(const QVMenu& menu,
                                                   const DataStore& store) const {
    return buildMenu(menu, store, engineState_ ? engineState_() : EngineState{}, actions);
}

void StatusBarMenuManager::updateBarMenus(const RecordTable<QVMenu>& menus, const DataStore& store,
                                          const EntityIDSet& activeContextIDs) {
    const auto barMenus = MenuActivation::barMenus(menus, activeContextIDs);
    std::string joined;
    for (const auto& menu : barMenus) {
        if (!joined.empty()) joined += "\n";
        joined += fingerprint(menu);
    }
    // No bar menus fingerprint as empty: a first call without any makes
    // nothing, and removing the last one rebuilds to nothing.
    if (joined == lastFingerprint_) return;
    removeAllStatusItems();
    lastFingerprint_ = std::move(joined);
    for (std::size_t position = 0; position < barMenus.size(); ++position)
        addStatusItem(barMenus[position], store, position);
}

void StatusBarMenuManager::addStatusItem(const QVMenu& menu, const DataStore& store,
                                         std::size_t position) {
    auto entries = build(menu, store);
    const bool single = runsSomething(entries);
    platform::StatusBar::Item item;
    // A tray shows icons only: a menu shown by its name alone keeps its bar
    // image, and the name is the tooltip.
    item.symbol = single && menu.imageInBar && !entries.front().symbol.empty()
                      ? entries.front().symbol
                      : barSymbol(menu, position);
    if (menu.imageInBar && !single && menu.iconData) item.image = *menu.iconData;
    item.tooltip = single ? entries.front().title : menu.name;
    if (single) {
        item.click = entries.front().action;
    } else {
        // Built once per rebuild, as the bar shows the state of that moment.
        item.menu = [entries = std::move(entries)] { return entries; };
    }
    liveMenus_.push_back({menu.id, bar_.addItem(std::move(item))});
}

void StatusBarMenuManager::showMenus(const std::vector<EntityID>& menuIDs, const DataStore& store) {
    for (const EntityID id : menuIDs) {
        const auto menu = store.menu(id);
        if (!menu) continue;
        const auto live = std::find_if(liveMenus_.begin(), liveMenus_.end(),
                                       [id](const LiveMenu& m) { return m.menuID == id; });
        if (live != liveMenus_.end()) {
            bar_.open(live->item);
            continue;
        }
        auto entries = build(*menu, store);
        if (runsSomething(entries))
            entries.front().action();
        else if (!entries.empty())
            bar_.popUpAtPointer(std::move(entries));
    }
}

void StatusBarMenuManager::removeAllStatusItems() {
    lastFingerprint_.clear();
    for (const auto& live : liveMenus_)
        bar_.removeItem(live.item);
    liveMenus_.clear();
}

}  // namespace qivra::app
