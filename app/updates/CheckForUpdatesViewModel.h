#pragma once

#include <QObject>

#include "platform/notifications/NotificationCenter.h"
#include "platform/updates/Updater.h"

namespace qivra::app {

// The "Check for Updates..." menu item: enabled while the updater may
// start a check; choosing it posts "qvCheckForUpdatesRequested". Main
// thread only.
class CheckForUpdatesViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    CheckForUpdatesViewModel(platform::Updater& updater,
                             platform::NotificationCenter& notifications,
                             QObject* parent = nullptr);
    ~CheckForUpdatesViewModel() override;

    bool canCheckForUpdates() const { return canCheck_; }
    Q_INVOKABLE void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged();

private:
    platform::Updater& updater_;
    platform::NotificationCenter& notifications_;
    platform::Updater::ObserverId observer_ = 0;
    bool canCheck_ = false;
};

}  // namespace qivra::app
