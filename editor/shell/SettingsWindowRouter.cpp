#include "editor/shell/SettingsWindowRouter.h"

namespace qivra::editor {

namespace {

void storeTab(platform::UserDefaults& defaults, PreferencesTab tab) {
    defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, static_cast<int>(tab));
}

}  // namespace

void SettingsWindowRouter::open(PreferencesTab tab) {
    storeTab(defaults_, tab);
    if (opener_) {
        opener_(tab);
        return;
    }
    windows_.setActivationPolicy(platform::ActivationPolicy::Regular);
    windows_.activateApplication();
}

void openPreferencesWindow(platform::UserDefaults& defaults, platform::AppWindows& windows,
                           const std::function<void()>& showWindow, PreferencesTab tab) {
    storeTab(defaults, tab);
    windows.setActivationPolicy(platform::ActivationPolicy::Regular);
    if (showWindow) showWindow();
    windows.activateApplication();
}

}  // namespace qivra::editor
