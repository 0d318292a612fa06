#include "share/SupportEnvironment.h"

#include <sys/utsname.h>

#include <chrono>
#include <string_view>

#include "platform/files/BoundedRead.h"
#include "platform/linux/AccessibilityBusProbe.h"
#include "platform/linux/X11EventTap.h"
#include "platform/linux/XkbKeyboardLayout.h"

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

std::string text(const std::optional<bool>& value) {
    if (!value) return "unknown";
    return *value ? "true" : "false";
}

}  // namespace

SupportReadings readSupportFacts(bool applicationRunning) {
    const platform::XkbKeyboardLayout keyboard;
    const platform::X11EventTap tap(std::make_shared<platform::OwnKeyEvents>());
    SupportReadings readings;
    readings.keyboardLayout = keyboard.currentLayoutID();
    readings.capsLockOn = keyboard.capsLockOn();
    readings.keyboardMonitoring = tap.status().usable();
    // A bus that does not answer is a reading too: not granted.
    readings.accessibilityGranted =
        platform::probeAccessibilityBus(std::chrono::milliseconds(1000)).usable();
    readings.applicationRunning = applicationRunning;
    return readings;
}

std::map<std::string, std::string> supportEnvironment(const SupportReadings& readings) {
    struct utsname system {};
    const bool named = ::uname(&system) == 0;
    return {
        {"appVersion", QIVRA_VERSION},
        // Linux builds carry no build number apart from the version.
        {"appBuild", "unknown"},
        {"os", distributionName() + (named ? std::string(" ") + system.release : "")},
        {"architecture", named ? system.machine : "unknown"},
        {"keyboardLayoutID", readings.keyboardLayout.value_or("unknown")},
        {"keyboardMonitoring", text(readings.keyboardMonitoring)},
        {"engineRunning", readings.applicationRunning ? "true" : "false"},
        {"accessibilityGranted", text(readings.accessibilityGranted)},
        {"capsLockOn", text(readings.capsLockOn)},
    };
}

}  // namespace qivra::share
