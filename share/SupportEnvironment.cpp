#include "share/SupportEnvironment.h"

#include <sys/utsname.h>

#include <string_view>

#include "platform/files/BoundedRead.h"

namespace qivra::share {

namespace {

// PRETTY_NAME of os-release, without its quotes.
std::string distributionName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        const auto read = platform::readFileUpTo(file, 64 * 1024);
        if (!read.ok()) continue;
        std::string_view rest = read.bytes;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (!line.starts_with("PRETTY_NAME=")) continue;
            line.remove_prefix(12);
            if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') &&
                line.back() == line.front())
                line = line.substr(1, line.size() - 2);
            return std::string(line);
        }
    }
    return "Linux";
}

}  // namespace

std::map<std::string, std::string> supportEnvironment(bool applicationRunning) {
    struct utsname system {};
    const bool named = ::uname(&system) == 0;
    return {
        {"appVersion", QIVRA_VERSION},
        {"appBuild", "unknown"},
        {"macOS", distributionName() + (named ? std::string(" ") + system.release : "")},
        {"architecture", named ? system.machine : "unknown"},
        {"keyboardLayoutID", "unknown"},
        {"keyboardMonitoring", "unknown"},
        {"engineRunning", applicationRunning ? "true" : "false"},
        {"accessibilityGranted", "unknown"},
        {"capsLockOn", "unknown"},
    };
}

}  // namespace qivra::share
