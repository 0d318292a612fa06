#include "editor/shortcuts/ShortcutEditing.h"

#include <algorithm>
#include <set>
#include <utility>

#include "editor/action-editors/DefaultActionData.h"
#include "models/commands/CommandNaming.h"

namespace qivra::editor {

EntityID addNewShortcut(DataStore& store) {
    Shortcut shortcut{.id = store.nextShortcut(), .name = "New Shortcut"};
    shortcut.repeatCount = std::as_const(store.preferences)->newShortcutRepeatCount();
    shortcut.repeatPause = std::as_const(store.preferences)->newShortcutRepeatPause();
    store.shortcuts.push_back(shortcut);
    return shortcut.id;
}

EntityID addLaunchShortcut(DataStore& store, const std::string& appName) {
    // Both identifiers first: a full counter leaves the store as it was.
    DataStore edited = store;
    Shortcut shortcut{.id = edited.nextShortcut(), .name = "Launch " + appName};
    Action action{.id = edited.nextAction(), .pluginClass = "ApplicationShortcut"};
    action.data = defaultActionData(action.pluginClass);
    action.data["appName"] = AnyCodable(appName);
    action.name =
        CommandNaming::nameForNewCommand(action.id, action.pluginClass, action.data,
                                         std::as_const(edited.preferences)->suggestNameNew);
    shortcut.actions.push_back({.actionID = action.id});
    edited.actions.push_back(std::move(action));
    edited.shortcuts.push_back(shortcut);
    store = std::move(edited);
    return shortcut.id;
}

EntityID addContext(DataStore& store, Context context, std::optional<EntityID> shortcutID) {
    context.id = store.nextContext();
    const EntityID id = context.id;
    if (shortcutID)
        store.linkContext(std::move(context), *shortcutID);
    else
        store.contexts.push_back(std::move(context));
    return id;
}

void removeShortcuts(DataStore& store, const std::vector<EntityID>& ids) {
    const auto removed = [&](const Shortcut& shortcut) {
        return std::find(ids.begin(), ids.end(), shortcut.id) != ids.end();
    };
    std::set<EntityID> theirs;
    for (const auto& shortcut : store.shortcuts)
        if (removed(shortcut))
            for (const auto& reference : shortcut.actions)
                theirs.insert(reference.actionID);
    erase_if(store.shortcuts, removed);
    // Their commands go with them, unless what stays still uses them.
    for (const auto& shortcut : store.shortcuts)
        for (const auto& reference : shortcut.actions)
            theirs.erase(reference.actionID);
    for (const auto& menu : store.menus)
        for (const auto& item : menu.items)
            if (item.params.kind == MenuItemParams::Case::actionRef) theirs.erase(item.params.id);
    for (const auto& palette : store.palettes)
        for (const auto& item : palette.items)
            if (item.params.kind == PaletteItemParams::Case::actionRef)
                theirs.erase(item.params.id);
    erase_if(store.actions, [&](const Action& action) { return theirs.contains(action.id); });
}

bool referencesContext(const Shortcut& shortcut, EntityID contextID) {
    return std::any_of(shortcut.contexts.begin(), shortcut.contexts.end(),
                       [&](const ContextReference& ref) { return ref.contextID == contextID; });
}

}  // namespace qivra::editor
