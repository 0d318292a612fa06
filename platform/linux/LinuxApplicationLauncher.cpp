#include "platform/linux/LinuxApplicationLauncher.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/PosixProcessRunner.h"

namespace qivra::platform {

std::optional<std::int32_t> startApplication(const std::string& path,
                                             const std::vector<std::string>& targets,
                                             const ApplicationLaunch& launch,
                                             const Environment& environment) {
    std::vector<std::string> arguments;
    if (std::filesystem::path(path).extension() == ".desktop") {
        const auto entry = desktopEntryAt(path, applicationFolders(environment));
        auto command = entry ? execArguments(*entry, targets) : std::nullopt;
        if (!command) return std::nullopt;
        arguments = std::move(*command);
    } else {
        // A program file runs as it is, with the targets as its arguments.
        if (path.empty() || path.front() != '/' || access(path.c_str(), X_OK) != 0)
            return std::nullopt;
        arguments = {path};
        arguments.insert(arguments.end(), targets.begin(), targets.end());
    }
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::optional<std::vector<std::string>> childEnvironment;
    if (!launch.activate)
        childEnvironment = environmentWith({{"DESKTOP_STARTUP_ID", "qivra-launch_TIME0"}});
    try {
        return PosixProcessRunner().start(arguments, std::move(childEnvironment));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace qivra::platform
