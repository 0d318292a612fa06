#include "share/SupportEnvironment.h"

#include <chrono>

#include "platform/ProductVersion.h"
#include "platform/linux/AccessibilityBusProbe.h"
#include "platform/linux/OperatingSystem.h"
#include "platform/linux/X11EventTap.h"
#include "platform/linux/XkbKeyboardLayout.h"

namespace qivra::share {

namespace {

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
    return {
        {"appVersion", std::string(productVersion)},
        // Linux builds carry no build number apart from the version.
        {"appBuild", "unknown"},
        {"os", platform::operatingSystemDescription()},
        {"architecture", platform::machineArchitecture()},
        {"keyboardLayoutID", readings.keyboardLayout.value_or("unknown")},
        {"keyboardMonitoring", text(readings.keyboardMonitoring)},
        {"engineRunning", readings.applicationRunning ? "true" : "false"},
        {"accessibilityGranted", text(readings.accessibilityGranted)},
        {"capsLockOn", text(readings.capsLockOn)},
    };
}

}  // namespace qivra::share
