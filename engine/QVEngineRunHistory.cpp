#include <algorithm>

#include "engine/QVEngine.h"
#include "plugins/input-text-scripts/QivraPlugin.h"

namespace qivra {

namespace {

// The product's "run last / previous / test edited" commands replay other
// runs; recording them would make "lastAction" repeat itself.
bool isHistoryControl(const Action& action) {
    return action.pluginClass == plugins::QivraPlugin::className &&
           plugins::QivraPlugin::isHistoryControl(action.data);
}

}  // namespace

void QVEngine::recordShortcutRun(const Shortcut& shortcut) {
    const DataStore& store = *dataStore;
    const bool replaysOthers =
        std::any_of(shortcut.actions.begin(), shortcut.actions.end(), [&](const auto& reference) {
            const auto action = store.action(reference.actionID);
            return action && isHistoryControl(*action);
        });
    if (!replaysOthers) runHistory_.record(ShortcutRunHistory::Item::shortcut(shortcut.id));
}

void QVEngine::recordActionRun(const Action& action) {
    if (isHistoryControl(action)) return;
    const auto item = ShortcutRunHistory::Item::action(action.id);
    d_.loop.runOnMain(weakly([item](QVEngine& engine) { engine.runHistory_.record(item); }));
}

}  // namespace qivra
