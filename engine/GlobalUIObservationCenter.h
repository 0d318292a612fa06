#pragma once

#include "engine/DebugLog.h"
#include "platform/accessibility/Accessibility.h"

namespace qivra {

// The cross-application observation centre, as far as the run requests use
// it: asking for the accessibility permission. Observing other applications
// joins it with the coach integration.
class GlobalUIObservationCenter {
public:
    GlobalUIObservationCenter(platform::Accessibility& accessibility, DebugLog& debugLog)
        : accessibility_(accessibility), debugLog_(debugLog) {}

    // Asks the desktop for the permission when it is missing. Callers learn
    // nothing of the outcome; what the user must do goes to the debug log.
    void requestAccessibilityPermission();

private:
    platform::Accessibility& accessibility_;
    DebugLog& debugLog_;
};

}  // namespace qivra
