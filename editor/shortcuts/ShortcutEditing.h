#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/store/DataStore.h"

namespace qivra::editor {

// Edits of the store that the shortcut list, the detail view and the
// window's own commands share. Each changes the store it is given and
// nothing else; a full counter throws IdentifierExhausted before anything
// is changed.

// Appends "New Shortcut" with the user's defaults for new shortcuts.
EntityID addNewShortcut(DataStore& store);
// Appends "Launch <appName>" with one command that launches the application.
EntityID addLaunchShortcut(DataStore& store, const std::string& appName);
// Appends `context` under the store's next context identifier and, when
// `shortcutID` is given, gives that shortcut an active reference to it (a
// shortcut no longer in the store gets none; the context stays).
EntityID addContext(DataStore& store, Context context,
                    std::optional<EntityID> shortcutID = std::nullopt);
// Removes the shortcuts with these identifiers and the commands that no
// other shortcut, menu or palette uses; their launchers and contexts stay,
// as other shortcuts may use them.
void removeShortcuts(DataStore& store, const std::vector<EntityID>& ids);
// Whether the shortcut names `contextID`, active or not.
bool referencesContext(const Shortcut& shortcut, EntityID contextID);

}  // namespace qivra::editor
