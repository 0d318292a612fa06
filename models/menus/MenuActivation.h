#pragma once

#include <vector>

#include "models/contexts/Context.h"
#include "models/menus/QVMenu.h"
#include "models/store/RecordTable.h"

namespace qivra {

// Which status-bar menus are live under the active contexts.
class MenuActivation {
public:
    // No context references: live; else an active reference must name an
    // active context.
    static bool isEligible(const QVMenu& menu, const EntityIDSet& activeContextIDs);
    // Eligible menus with their own menu-bar item, the main menu excepted.
    static std::vector<QVMenu> barMenus(const RecordTable<QVMenu>& menus,
                                        const EntityIDSet& activeContextIDs);
    // Eligible menus an active launcher reference of which names `launcherID`.
    static std::vector<QVMenu> menusTriggered(EntityID launcherID, const RecordTable<QVMenu>& menus,
                                              const EntityIDSet& activeContextIDs);
    // The contexts a menu's picker offers: first of each id, and first of
    // each (trimmed lower-case name, type, path).
    static std::vector<Context> pickerContexts(const RecordTable<Context>& contexts);
};

}  // namespace qivra
