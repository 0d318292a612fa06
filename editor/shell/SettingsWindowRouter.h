#pragma once

#include <functional>

#include "models/preferences/AppPreferenceKeys.h"
#include "platform/settings/UserDefaults.h"
#include "platform/windows/AppWindows.h"

namespace qivra::editor {

// The one route to the Preferences window on a tab, for every part that
// asks (the sidebar's gear buttons, later the coach and the menus). The
// editor window that came up last installs the opener. Main thread only.
class SettingsWindowRouter {
public:
    using Opener = std::function<void(PreferencesTab)>;

    SettingsWindowRouter(platform::UserDefaults& defaults, platform::AppWindows& windows)
        : defaults_(defaults), windows_(windows) {}

    // Replaces any earlier opener.
    void install(Opener opener) { opener_ = std::move(opener); }
    // Stores the tab under "qvSelectedPreferencesTab", then calls the opener;
    // with none installed, makes the application regular and brings it forward.
    void open(PreferencesTab tab);

private:
    platform::UserDefaults& defaults_;
    platform::AppWindows& windows_;
    Opener opener_;
};

// Stores the tab, makes the application regular, shows the Preferences
// window (`showWindow`) and brings the application forward.
void openPreferencesWindow(platform::UserDefaults& defaults, platform::AppWindows& windows,
                           const std::function<void()>& showWindow, PreferencesTab tab);

}  // namespace qivra::editor
