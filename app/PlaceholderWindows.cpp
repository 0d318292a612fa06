#include "app/PlaceholderWindows.h"

#include <QLabel>

namespace qivra::app {

PlaceholderWindows::PlaceholderWindows() = default;

PlaceholderWindows::~PlaceholderWindows() = default;

void PlaceholderWindows::openPreferences() {
    if (!preferences_) {
        auto* window = new QLabel("The preferences are not part of this build yet.");
        window->setAlignment(Qt::AlignCenter);
        window->setWindowTitle("Preferences");
        window->resize(600, 650);
        preferences_.reset(window);
    }
    preferences_->show();
    preferences_->raise();
    preferences_->activateWindow();
}

}  // namespace qivra::app
