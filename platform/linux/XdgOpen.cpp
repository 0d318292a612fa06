#include "platform/linux/XdgOpen.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/linux/PosixProcessRunner.h"

namespace qivra::platform {

bool programOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

bool startDetached(std::vector<std::string> arguments) {
    if (arguments.empty() || !programOnPath(arguments.front())) return false;
    // The program may run long (xdg-open waits for the browser it starts):
    // it gets a thread of its own, and a clean start (no blocked signals,
    // no inherited descriptors).
    std::thread([arguments = std::move(arguments)] {
        try {
            PosixProcessRunner().run({arguments, std::nullopt});
        } catch (const std::system_error&) {
            // Not reported: the caller has no outcome to wait for.
        }
    }).detach();
    return true;
}

bool openWithXdgOpen(const std::string& url) {
    if (url.empty() || url.front() == '-') return false;
    return startDetached({"xdg-open", url});
}

}  // namespace qivra::platform
