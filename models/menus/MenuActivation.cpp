#include "models/menus/MenuActivation.h"

#include <unordered_set>

#include "models/text/UnicodeText.h"

namespace qivra {

bool MenuActivation::isEligible(const QVMenu& menu, const EntityIDSet& activeContextIDs) {
    return contextsAllow(menu.contexts, activeContextIDs);
}

std::vector<QVMenu> MenuActivation::barMenus(const RecordTable<QVMenu>& menus,
                                             const EntityIDSet& activeContextIDs) {
    std::vector<QVMenu> out;
    for (const auto& menu : menus)
        if (menu.inBar && !menu.isMainMenu && isEligible(menu, activeContextIDs))
            out.push_back(menu);
    return out;
}

std::vector<QVMenu> MenuActivation::menusTriggered(EntityID launcherID,
                                                   const RecordTable<QVMenu>& menus,
                                                   const EntityIDSet& activeContextIDs) {
    std::vector<QVMenu> out;
    for (const auto& menu : menus)
        if (referencesLauncher(menu.launchers, launcherID) && isEligible(menu, activeContextIDs))
            out.push_back(menu);
    return out;
}

std::vector<Context> MenuActivation::pickerContexts(const RecordTable<Context>& contexts) {
    EntityIDSet seenIDs;
    std::unordered_set<std::string> seenSignatures;
    std::vector<Context> out;
    for (const auto& context : contexts) {
        if (!seenIDs.insert(context.id).second) continue;
        const std::string signature =
            platform::lowercased(platform::trimmedWhitespace(context.name)) + "|" +
            std::to_string(coding::toRaw(context.contextType)) + "|" +
            context.applicationPath.value_or("");
        if (!seenSignatures.insert(signature).second) continue;
        out.push_back(context);
    }
    return out;
}

}  // namespace qivra
