#include "app/updates/CheckForUpdatesViewModel.h"

#include "editor/shell/EditorNotifications.h"

namespace qivra::app {

CheckForUpdatesViewModel::CheckForUpdatesViewModel(platform::Updater& updater,
                                                   platform::NotificationCenter& notifications,
                                                   QObject* parent)
    : QObject(parent), updater_(updater), notifications_(notifications) {
    observer_ = updater_.observeCanCheckForUpdates([this](bool canCheck) {
        if (canCheck == canCheck_) return;
        canCheck_ = canCheck;
        Q_EMIT canCheckForUpdatesChanged();
    });
}

CheckForUpdatesViewModel::~CheckForUpdatesViewModel() {
    updater_.removeObserver(observer_);
}

void CheckForUpdatesViewModel::checkForUpdates() {
    notifications_.post(editor::EditorNotifications::checkForUpdatesRequested);
}

}  // namespace qivra::app
