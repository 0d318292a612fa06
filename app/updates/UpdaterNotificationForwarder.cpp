#include "app/updates/UpdaterNotificationForwarder.h"

#include "editor/shell/EditorNotifications.h"

namespace qivra::app {

UpdaterNotificationForwarder::UpdaterNotificationForwarder(
    platform::Updater& updater, platform::NotificationCenter& notifications, bool automaticChecks)
    : updater_(updater) {
    updater_.setAutomaticallyChecksForUpdates(automaticChecks);
    tokens_.push_back(
        notifications.observe(editor::EditorNotifications::checkForUpdatesRequested,
                              [this](const platform::UserInfo&) { updater_.checkForUpdates(); }));
    tokens_.push_back(
        notifications.observe(editor::EditorNotifications::automaticUpdatesChanged,
                              [this](const platform::UserInfo& info) {
                                  if (const auto enabled = platform::flagValue(info, "enabled"))
                                      updater_.setAutomaticallyChecksForUpdates(*enabled);
                              }));
}

}  // namespace qivra::app
