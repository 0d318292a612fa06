#include "platform/linux/XdgOpen.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/process/ProcessRunner.h"

namespace qivra::platform {

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

bool openWithXdgOpen(const std::string& url) {
    if (url.empty() || url.front() == '-' || !onPath("xdg-open")) return false;
    // xdg-open may wait for the browser it starts: it gets a thread of its
    // own, and a clean start (no blocked signals, no inherited descriptors).
    std::thread([url] {
        try {
            ProcessRunner().run({{"xdg-open", url}, std::nullopt});
        } catch (const std::system_error&) {
            // Not reported: opening an address has no outcome for the caller.
        }
    }).detach();
    return true;
}

}  // namespace qivra::platform
