#include "app/MoveNewAppToAppFolder/ApplicationsInstallPrompt.h"

namespace qivra::app {

void ApplicationsInstallPrompt::presentIfNeeded(bool skip) {
    if (skip || asked_) return;
    if (mover_.isInApplicationsFolder()) {
        mover_.trashStaleCopyIfNeeded();
        return;
    }
    if (mover_.skipPrompt()) return;
    asked_ = true;
    showMainDialog();
}

void ApplicationsInstallPrompt::showMainDialog() {
    const int answer = alerts_.runModal(
        {"Move " + displayName_ + " to Applications?",
         "Programs are best kept in the applications folder, where updates and the desktop "
         "find them.\n\nWould you like us to move " +
             displayName_ + " there for you?",
         {"Yes, move to Applications", "Tell me why it's a good idea", "Don't move — continue",
          "Don't Ask Again"},
         platform::AlertStyle::Informational,
         0,
         2});
    if (answer == 0) return move();
    if (answer == 1) return showWhy();
    if (answer == 3) mover_.setSkipPrompt();
}

void ApplicationsInstallPrompt::showWhy() {
    const int answer = alerts_.runModal(
        {"Why Applications folder?",
         "• Updates — an installed copy is the one updates replace.\n"
         "• Fewer duplicate copies — avoids confusion about which copy is running.\n"
         "• The desktop — menus and launchers find the program in the expected place.\n"
         "• Backups — the applications folder is where people expect programs to live.",
         {"Move to Applications", "Don't move — continue"},
         platform::AlertStyle::Informational,
         0,
         1});
    if (answer == 0) move();
}

void ApplicationsInstallPrompt::move() {
    if (mover_.isInApplicationsFolder()) return;
    if (std::filesystem::exists(mover_.destination())) {
        const int replace = alerts_.runModal(
            {"Replace the existing " + displayName_ + "?",
             "A copy named " + mover_.destination().filename().string() +
                 " is already in Applications. Replace it with this copy? Your saved shortcuts "
                 "and preferences are kept separately.",
             {"Replace", "Cancel"},
             platform::AlertStyle::Warning,
             0,
             1});
        if (replace != 0) return;
    }
    std::error_code error;
    if (mover_.copyToApplicationsAndRelaunch(error)) return;
    alerts_.runModal({"Could not move to Applications",
                      "The system would not copy " + displayName_ +
                          " into the applications folder (" + error.message() +
                          "). Move it there yourself, then open it from there.",
                      {"OK"},
                      platform::AlertStyle::Warning});
}

}  // namespace qivra::app
