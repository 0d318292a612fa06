#include "editor/palettes/PaletteSummaries.h"

#include <vector>

namespace qivra::editor::PaletteSummaries {

std::string launcherSummary(const Palette& palette, const DataStore& store,
                            const KeyCodeMap& keys) {
    for (const auto& reference : palette.launchers)
        if (const auto launcher = store.launcher(reference.launcherID))
            return menuDisplayName(launcher->trigger, keys);
    return "None";
}

std::string itemsSummary(const Palette& palette, const DataStore& store) {
    std::vector<std::string> names;
    for (const auto& item : palette.items) {
        if (item.params.kind == PaletteItemParams::Case::actionRef) {
            if (const auto action = store.action(item.params.id)) names.push_back(action->name);
        } else if (const auto shortcut = store.shortcut(item.params.id)) {
            names.push_back(shortcut->name);
        }
    }
    if (names.empty()) return "-";
    if (names.size() == 1) return names.front();
    return names.front() + " … (" + std::to_string(names.size()) + ")";
}

}  // namespace qivra::editor::PaletteSummaries
