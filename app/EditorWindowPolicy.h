#pragma once

#include <functional>
#include <string>

#include "platform/settings/UserDefaults.h"
#include "platform/time/MainQueue.h"
#include "platform/windows/AppWindows.h"

namespace qivra::app {

// Brings the editor forward (or opens one) whenever any part asks, hides
// the windows that come up by themselves at launch, and keeps the activation
// policy (state only on Linux) in line with the keep-in-dock setting and the
// titled windows on screen. Main thread only.
class EditorWindowPolicy {
public:
    static constexpr const char* keepInDockKey = "qvKeepInDockAndAppSwitcher";

    EditorWindowPolicy(platform::AppWindows& windows, platform::MainQueue& queue,
                       platform::UserDefaults& defaults)
        : windows_(windows), queue_(queue), defaults_(defaults) {}

    // Opens a new editor window; set once a window can be made.
    std::function<void()> openEditorWindowHook;

    // Regular, then 0.1 s later `bringEditorWindowForward`.
    void showEditorWindow();
    // The first titled window whose title holds "Editor", else "Qivra",
    // hidden ones included; else the hook opens one.
    void bringEditorWindowForward();
    void applyInitialDockPolicy(bool onboardingComplete);
    bool hasVisibleTitledWindow() const;
    void setKeepInDock(bool keep);
    void refreshDockPolicy();
    // Hides the titled windows that came up by themselves, but not a modal
    // dialog, which stays for its answer.
    void hideTitledWindowsAtLaunch();
    // A titled window closes: `commit` for the editor, and the policy
    // refreshed 0.5 s later, once the window is gone.
    void windowWillClose(const std::string& title, const std::function<void()>& commit);

    bool startupHideActive() const { return startupHideActive_; }
    void lowerStartupHide() { startupHideActive_ = false; }

private:
    platform::AppWindows& windows_;
    platform::MainQueue& queue_;
    platform::UserDefaults& defaults_;
    bool startupHideActive_ = false;
};

}  // namespace qivra::app
