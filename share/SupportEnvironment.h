#pragma once

#include <map>
#include <optional>
#include <string>

namespace qivra::share {

// What the support report says about this machine as read by a tool outside
// the running application; each reading is nothing when it failed.
struct SupportReadings {
    // The XKB layout in use ("us", "de(nodeadkeys)").
    std::optional<std::string> keyboardLayout;
    std::optional<bool> capsLockOn;
    // Whether an X display answers on which global hotkeys can be watched.
    std::optional<bool> keyboardMonitoring;
    // Whether the accessibility bus answers with assistive technologies on.
    std::optional<bool> accessibilityGranted;
    // Whether the instance lock is held.
    bool applicationRunning = false;
};

// Reads them on this machine: the X display through XKB, the session's buses.
SupportReadings readSupportFacts(bool applicationRunning);

// The report's facts: "os" holds the distribution's PRETTY_NAME and the
// kernel release, "architecture" `uname -m`; a fact is "unknown" only when
// its reading failed.
std::map<std::string, std::string> supportEnvironment(const SupportReadings& readings);

// Both, as qivra-share reports.
inline std::map<std::string, std::string> supportEnvironment(bool applicationRunning) {
    return supportEnvironment(readSupportFacts(applicationRunning));
}

}  // namespace qivra::share
