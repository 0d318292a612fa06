#pragma once

#include <optional>
#include <string>

namespace qivra::platform {

// The system commands a shortcut may give: the session manager's restart,
// shut-down and log-out (each asks the user), sleep, the screen saver, the
// dock's automatic hiding and ejecting every ejectable disk.
enum class SystemCommand { restart, shutDown, sleep, logOut, screenSaver, dockAutoHide, eject };

// Hands a system command to the system. Any thread; a call may wait a few
// seconds for a system service, so call it from a worker.
class SystemCommands {
public:
    // Linux desktops have no dock to switch: what the dock command answers.
    static constexpr const char* noDock =
        "Linux desktops have no Dock whose automatic hiding Qivra Pro can switch.";

    virtual ~SystemCommands() = default;
    // Nothing once the system was asked, else why it could not be, in words
    // fit for the user.
    virtual std::optional<std::string> perform(SystemCommand command) = 0;
};

}  // namespace qivra::platform
