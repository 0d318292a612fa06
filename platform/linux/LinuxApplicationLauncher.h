#pragma once

#include "platform/Environment.h"
#include "platform/workspace/ApplicationLauncher.h"

namespace qivra::platform {

// Starts `path`, a desktop entry (its Exec line for `targets`) or a program
// file (with `targets` as its arguments), then `launch.arguments`. One that
// should not take the focus gets a startup id whose time is 0, which
// toolkits hand the window manager as the window's user time. The one road
// of LinuxWorkspace::openApplication too.
std::optional<std::int32_t> startApplication(const std::string& path,
                                             const std::vector<std::string>& targets,
                                             const ApplicationLaunch& launch,
                                             const Environment& environment);

// The launcher of the desktop entries `environment` names.
class LinuxApplicationLauncher final : public ApplicationLauncher {
public:
    explicit LinuxApplicationLauncher(Environment environment = processEnvironment())
        : environment_(std::move(environment)) {}

    std::optional<std::int32_t> launch(const std::string& path,
                                       const ApplicationLaunch& launch) override {
        return startApplication(path, {}, launch, environment_);
    }

private:
    const Environment environment_;
};

}  // namespace qivra::platform
