#include "editor/launchers/LauncherAdding.h"

namespace qivra::editor {

bool addLauncher(QVEngine& engine, AlertModel& alerts, EntityID shortcutID, TriggerType trigger) {
    try {
        engine.dataStore.edit([&](DataStore& store) {
            const EntityID id = store.nextLauncher();
            store.linkLauncher(Launcher{.id = id, .trigger = std::move(trigger)}, shortcutID);
        });
    } catch (const IdentifierExhausted& error) {
        alerts.showNothingCreated(error.what());
        return false;
    }
    engine.noteDataStoreEdited();
    return true;
}

}  // namespace qivra::editor
