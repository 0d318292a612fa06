#include "platform/linux/OperatingSystem.h"

#include <sys/utsname.h>

#include <string_view>

#include "platform/files/BoundedRead.h"

namespace qivra::platform {

namespace {

// PRETTY_NAME of os-release, without its quotes.
std::string distributionName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        const auto read = readFileUpTo(file, 64 * 1024);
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

std::string operatingSystemDescription() {
    struct utsname system {};
    if (::uname(&system) != 0) return distributionName();
    return distributionName() + " " + system.release;
}

std::string machineArchitecture() {
    struct utsname system {};
    return ::uname(&system) == 0 ? std::string(system.machine) : "unknown";
}

}  // namespace qivra::platform
