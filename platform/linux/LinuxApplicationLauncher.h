#pragma once

#include "platform/Environment.h"
#include "platform/workspace/ApplicationLauncher.h"

namespace qivra::platform {

// Starts `path`, a desktop entry (through GIO, for `targets`: file paths or
// URLs) or a program file (with `targets` as its arguments), then
// `launch.arguments`. One that should not take the focus gets a startup id
// whose time is 0, which toolkits hand the window manager as the window's
// user time. A program started through D-Bus activation reports pid 0. The
// one road of LinuxWorkspace::openApplication too.
std::optional<std::int32_t> startApplication(const std::string& path,
                                             const std::vector<std::string>& targets,
                                             const ApplicationLaunch& launch);

// The launcher of desktop entries and program files.
class LinuxApplicationLauncher final : public ApplicationLauncher {
public:
    std::optional<std::int32_t> launch(const std::string& path,
                                       const ApplicationLaunch& launch) override {
        return startApplication(path, {}, launch);
    }
};

}  // namespace qivra::platform
