#pragma once

#include "editor/shell/SettingsWindowRouter.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"

namespace qivra::editor {

// The application's request to export a support report: the flag the
// General pane's report button takes when it comes on screen, the General
// pane, and the notification for a button already on screen. Either way
// the sheet opens once. Main thread only.
void requestSupportReport(platform::UserDefaults& defaults, SettingsWindowRouter& router,
                          platform::NotificationCenter& notifications);

}  // namespace qivra::editor
