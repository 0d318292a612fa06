#pragma once

#include <functional>

#include "editor/shell/AlertModel.h"
#include "engine/QVEngine.h"

namespace qivra::editor {

// Runs an edit of the store that hands out identifiers. The edit takes its
// identifiers before it writes anything, so a full counter
// (IdentifierExhausted) leaves the store as it was: the alert says so and
// the answer is false. Main thread only.
inline bool editHandingOutIdentifiers(QVEngine& engine, AlertModel& alerts,
                                      const std::function<void(DataStore&)>& edit) {
    try {
        engine.dataStore.edit(edit);
        return true;
    } catch (const IdentifierExhausted& error) {
        alerts.showNothingCreated(error.what());
        return false;
    }
}

}  // namespace qivra::editor
