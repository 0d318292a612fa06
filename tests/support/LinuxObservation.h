#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/GlobalUIObservationCenter.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxDesktopPermissions.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/X11PointerSynth.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/qt/QtEventLoop.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtLoop.h"

namespace qivra::testing {

// The observation centre on the desktop's own seams (AT-SPI, X11, Qt's
// loop), as qivra-pro makes it, with its debug log in `logFolder`. Needs a
// Qt application object.
struct LinuxObservation {
    explicit LinuxObservation(const std::filesystem::path& logFolder) : debugLog(logFolder, loop) {}

    platform::QtEventLoop loop;
    platform::LinuxWorkspace workspace{"qivra-pro", platform::processEnvironment()};
    platform::AtspiAccessibility accessibility{&workspace};
    platform::X11WindowServer windows{platform::processEnvironment(), workspace};
    platform::X11PointerSynth pointer;
    platform::LinuxDesktopPermissions permissions;
    platform::SteadyClock monotonic;
    DebugLog debugLog;
    GlobalUIObservationCenter centre{
        {accessibility, permissions, workspace, windows, pointer, loop, monotonic, debugLog}};
};

// The controls test program (`program`, laid out by `fixture`) with
// `secret` in its password field, and where its Save button and password
// field are on the screen once the workspace knows the program.
struct ObservedControls {
    std::unique_ptr<ChildProcess> process;
    std::optional<AtspiButtons::Point> save, password;
};

inline std::optional<ObservedControls> startObservedControls(platform::Workspace& workspace,
                                                             const std::string& program,
                                                             const std::filesystem::path& fixture,
                                                             const std::string& secret) {
    ObservedControls controls;
    controls.process = std::make_unique<ChildProcess>(
        std::vector<std::string>{program, fixture.string(), "0", "0", secret},
        std::vector<std::string>{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    // Found before any centre polls: libatspi is not for two threads at once.
    const AtspiButtons screenReader;
    const pid_t pid = controls.process->pid();
    const bool found = waitUntil([&] {
        controls.save = screenReader.centreOf(pid, "Save");
        controls.password = screenReader.centreOf(pid, "Password", ATSPI_ROLE_PASSWORD_TEXT);
        return controls.save && controls.password && workspace.application(pid);
    });
    if (!found) return std::nullopt;
    return controls;
}

}  // namespace qivra::testing
