#pragma once

#include <functional>
#include <memory>

#include "editor/shell/AlertModel.h"
#include "editor/shell/Manual.h"
#include "engine/QVEngine.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// What the date, application and USB launcher sheets share.
struct LauncherSheetDependencies {
    std::shared_ptr<QVEngine> engine;
    AlertModel& alerts;
    platform::Workspace& workspace;
    // The help button opens its launchers chapter.
    const Manual& manual;
    // Closes the sheet.
    std::function<void()> dismiss;
};

// The add action every launcher sheet ends with: the store's next launcher
// identifier, the launcher linked to the shortcut (appended unlinked when
// the shortcut is gone) and the store saved at once. A full counter shows
// the alert, changes nothing and gives false, so the sheet stays open.
// Main thread only.
bool addLauncher(QVEngine& engine, AlertModel& alerts, EntityID shortcutID, TriggerType trigger);

}  // namespace qivra::editor
