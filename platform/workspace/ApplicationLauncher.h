#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace qivra::platform {

// How an application is started beyond what its bundle says.
struct ApplicationLaunch {
    // Handed to the program after everything its command line says.
    std::vector<std::string> arguments;
    // false asks the desktop not to give its first window the focus.
    bool activate = true;
};

// Starts applications for the agents' launch tool: the workspace's way of
// opening a bundle (a desktop entry on Linux) or a program file, with
// arguments of the caller's and a say over activation. Every start is a
// program of its own that outlives this process: arguments only (no
// shell), its streams at /dev/null, none of our descriptors, a clean signal
// mask. Any thread.
class ApplicationLauncher {
public:
    virtual ~ApplicationLauncher() = default;
    // The new process's pid, or nullopt when it could not be started (no
    // such bundle, a broken command line, no program there).
    virtual std::optional<std::int32_t> launch(const std::string& path,
                                               const ApplicationLaunch& launch) = 0;
};

}  // namespace qivra::platform
