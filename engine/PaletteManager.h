// Placeholder until palette panels are built: it shows nothing.
#pragma once

#include <set>
#include <vector>

#include "models/EntityID.h"
#include "models/palettes/Palette.h"

namespace qivra {

// Shows the user's floating palettes. Panels are not built yet: the manager
// holds none, so every operation leaves nothing to show or close.
class PaletteManager {
public:
    void pruneStalePanels(const std::vector<Palette>& /*palettes*/) {}
    void applyContextChanges(const std::vector<Palette>& /*palettes*/,
                             const std::set<EntityID>& /*activeContextIDs*/) {}
    void refresh(const std::vector<Palette>& /*palettes*/,
                 const std::set<EntityID>& /*activeContextIDs*/) {}
    void closeAllPanels() {}
    // Hides the visible palettes that list the launcher and shows the hidden
    // ones that may show under the active contexts.
    void togglePalettes(EntityID /*launcher*/, const std::vector<Palette>& /*palettes*/,
                        const std::set<EntityID>& /*activeContextIDs*/) {}
};

}  // namespace qivra
