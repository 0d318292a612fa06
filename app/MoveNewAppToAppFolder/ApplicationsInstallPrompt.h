#pragma once

#include "app/MoveNewAppToAppFolder/ApplicationsMover.h"
#include "platform/alerts/AlertPresenter.h"

namespace qivra::app {

// Offers once per run to move the program into the applications folder:
// move, ask why, not now, or never again. The simulated backend's only;
// Linux never offers it. Main thread.
class ApplicationsInstallPrompt {
public:
    ApplicationsInstallPrompt(ApplicationsMover& mover, platform::AlertPresenter& alerts,
                              std::string displayName)
        : mover_(mover), alerts_(alerts), displayName_(std::move(displayName)) {}

    // Nothing when `skip`, when asked before in this run, or when the user
    // said never; a copy already in place trashes the one it was moved from.
    void presentIfNeeded(bool skip);

private:
    void showMainDialog();
    void showWhy();
    void move();

    ApplicationsMover& mover_;
    platform::AlertPresenter& alerts_;
    std::string displayName_;
    bool asked_ = false;
};

}  // namespace qivra::app
