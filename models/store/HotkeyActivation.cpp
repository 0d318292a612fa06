#include "models/store/HotkeyActivation.h"

#include "models/menus/MenuActivation.h"
#include "models/palettes/PalettePresentation.h"

namespace qivra {

bool HotkeyActivation::hasActiveTarget(EntityID launcherID, const DataStore& dataStore,
                                       const EntityIDSet& activeContextIDs) {
    return launchersWithActiveTarget(dataStore, activeContextIDs).contains(launcherID);
}

std::set<EntityID> HotkeyActivation::launchersWithActiveTarget(
    const DataStore& dataStore, const EntityIDSet& activeContextIDs) {
    std::set<EntityID> out;
    const auto take = [&](const std::vector<LauncherReference>& launchers) {
        for (const auto& reference : launchers)
            if (reference.isActive) out.insert(reference.launcherID);
    };
    for (const auto& shortcut : dataStore.shortcuts)
        if (shortcut.isActive && contextsAllow(shortcut.contexts, activeContextIDs))
            take(shortcut.launchers);
    for (const auto& menu : dataStore.menus)
        if (MenuActivation::isEligible(menu, activeContextIDs)) take(menu.launchers);
    for (const auto& palette : dataStore.palettes)
        if (PalettePresentation::isEligible(palette, activeContextIDs)) take(palette.launchers);
    return out;
}

}  // namespace qivra
