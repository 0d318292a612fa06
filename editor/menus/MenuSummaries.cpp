#include "editor/menus/MenuSummaries.h"

#include <vector>

#include "models/launchers/HotkeyCombination.h"

namespace qivra::editor::MenuSummaries {

std::string launcherSummary(const QVMenu& menu, const DataStore& store, const KeyCodeMap& keys) {
    if (menu.launchers.empty()) return "None";
    for (const auto& reference : menu.launchers) {
        const auto launcher = store.launcher(reference.launcherID);
        const auto* hotkey = launcher ? std::get_if<HotkeyTrigger>(&launcher->trigger) : nullptr;
        if (!hotkey || hotkey->keycode < 0) continue;
        return hotkeyCombination(*hotkey, keys) + (hotkey->releaseOnly ? " (↑)" : " (↓)");
    }
    return "(" + std::to_string(menu.launchers.size()) + ")";
}

std::string itemSummary(const QVMenu& menu, const DataStore& store) {
    std::vector<std::string> labels;
    for (const auto& item : menu.items) {
        const auto& params = item.params;
        using Case = MenuItemParams::Case;
        switch (params.kind) {
            case Case::shortcutRef:
                if (const auto shortcut = store.shortcut(params.id))
                    labels.push_back(shortcut->name);
                break;
            case Case::actionRef:
                if (const auto action = store.action(params.id)) labels.push_back(action->name);
                break;
            case Case::submenuRef:
                labels.push_back("Submenu");
                break;
            case Case::builtIn:
                labels.emplace_back(displayName(params.item));
                break;
            case Case::separator:
            case Case::labeledSeparator:
                break;
        }
    }
    if (labels.empty()) return "—";
    if (labels.size() == 1) return labels.front();
    return labels.front() + " … (" + std::to_string(labels.size()) + ")";
}

}  // namespace qivra::editor::MenuSummaries
