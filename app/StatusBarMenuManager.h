#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/MenuEntries.h"
#include "models/store/DataStore.h"
#include "platform/statusbar/StatusBar.h"

namespace qivra::app {

// The user's own menus in the tray: one icon for every menu flagged to be
// in the bar (the main menu excepted, the tray bolt shows it) that the
// active contexts allow, with the menu's name as its tooltip. The icons are
// rebuilt wholesale, and only when the bar menus' fingerprint changes, so
// built-in entries show the state of the last rebuild. Main thread only.
class StatusBarMenuManager {
public:
    StatusBarMenuManager(platform::StatusBar& bar, std::function<EngineState()> engineState);

    // What choosing an entry does; set when the application wires the
    // menus. Unset callbacks make a choice do nothing.
    MenuActions actions;

    // Brings the icons in line with `menus` under `activeContextIDs`.
    void updateBarMenus(const RecordTable<QVMenu>& menus, const DataStore& store,
                        const EntityIDSet& activeContextIDs);
    // Opens the menus with these identifiers in order, as a launcher asks:
    // a bar menu's own icon is opened (its menu at the pointer, or its one
    // entry run); another menu runs its one entry or pops up at the pointer.
    // Unknown identifiers and empty menus are passed over.
    void showMenus(const std::vector<EntityID>& menuIDs, const DataStore& store);
    // Removes every icon and forgets the fingerprint.
    void removeAllStatusItems();

    // The text that changes when a bar menu's icon or entries must.
    static std::string fingerprint(const QVMenu& menu);
    // The symbol of the bar menu at `position` without a readable icon.
    static std::string barSymbol(const QVMenu& menu, std::size_t position);

private:
    struct LiveMenu {
        EntityID menuID;
        platform::StatusBar::ItemID item;
    };
    void addStatusItem(const QVMenu& menu, const DataStore& store, std::size_t position);
    std::vector<MenuEntry> build(const QVMenu& menu, const DataStore& store) const;

    platform::StatusBar& bar_;
    std::function<EngineState()> engineState_;
    std::vector<LiveMenu> liveMenus_;
    std::string lastFingerprint_;
};

}  // namespace qivra::app
