#include "editor/launchers/LauncherAdding.h"

#include "editor/shell/StoreEditing.h"

namespace qivra::editor {

bool addLauncher(QVEngine& engine, AlertModel& alerts, EntityID shortcutID, TriggerType trigger) {
    if (!editHandingOutIdentifiers(engine, alerts, [&](DataStore& store) {
            const EntityID id = store.nextLauncher();
            store.linkLauncher(Launcher{.id = id, .trigger = std::move(trigger)}, shortcutID);
        }))
        return false;
    engine.noteDataStoreEdited();
    return true;
}

}  // namespace qivra::editor
