#pragma once

#include <QVariantList>
#include <functional>
#include <string>
#include <vector>

#include "models/store/DataStore.h"

namespace qivra::editor {

// The add-launcher menu of a menu or palette: "Keyboard Hotkey…" (which
// opens the hotkey sheet), then four submenus of fixed triggers that are
// created at once. Any thread.
namespace MenuLauncherEntries {

struct Entry {
    std::string submenu;
    std::string title;
    TriggerType trigger;
};

// The eleven fixed triggers in menu order; an entry's position is its key.
const std::vector<Entry>& fixedTriggers();
// For QML: [{kind: "hotkey", title} | {kind: "divider"} |
// {kind: "submenu", title, rows: [{title, key}]}].
QVariantList menuModel();

// Appends a launcher with `trigger` under the store's next launcher
// identifier (IdentifierExhausted before any write) and hands the new
// identifier to `attach`, which adds the record's reference.
EntityID addLauncher(DataStore& store, TriggerType trigger,
                     const std::function<void(DataStore&, EntityID)>& attach);

}  // namespace MenuLauncherEntries

}  // namespace qivra::editor
