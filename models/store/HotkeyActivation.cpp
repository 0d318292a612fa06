#include "models/store/HotkeyActivation.h"

#include "models/menus/MenuActivation.h"
#include "models/palettes/PalettePresentation.h"

namespace qivra {

bool HotkeyActivation::hasActiveTarget(EntityID launcherID, const DataStore& dataStore,
                                       const EntityIDSet& activeContextIDs) {
    for (const auto& shortcut : dataStore.shortcuts)
        if (shortcut.isActive && referencesLauncher(shortcut.launchers, launcherID) &&
            contextsAllow(shortcut.contexts, activeContextIDs))
            return true;
    if (!MenuActivation::menusTriggered(launcherID, dataStore.menus, activeContextIDs).empty())
        return true;
    for (const auto& palette : dataStore.palettes)
        if (PalettePresentation::referencesLauncher(palette, launcherID) &&
            PalettePresentation::isEligible(palette, activeContextIDs))
            return true;
    return false;
}

}  // namespace qivra
