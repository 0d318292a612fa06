#pragma once

#include <filesystem>

#include "engine/coach-integration/GlobalUIObservationCenter.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxDesktopPermissions.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/X11PointerSynth.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/qt/QtEventLoop.h"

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

}  // namespace qivra::testing
