#pragma once

#include <vector>

#include "platform/notifications/NotificationCenter.h"
#include "platform/updates/Updater.h"

namespace qivra::app {

// Turns the product's update notifications into calls on the updater:
// "qvCheckForUpdatesRequested" starts a check the user asked for, and
// "qvAutomaticUpdatesChanged" with a Boolean "enabled" sets automatic
// checks (anything else under "enabled" changes nothing). Applies the
// stored automatic setting first. Lives as long as the application; main
// thread only.
class UpdaterNotificationForwarder {
public:
    UpdaterNotificationForwarder(platform::Updater& updater,
                                 platform::NotificationCenter& notifications, bool automaticChecks);

private:
    platform::Updater& updater_;
    std::vector<platform::NotificationCenter::Registration> tokens_;
};

}  // namespace qivra::app
