#include "engine/GlobalUIObservationCenter.h"

namespace qivra {

void GlobalUIObservationCenter::requestAccessibilityPermission() {
    if (accessibility_.isTrusted()) return;
    const platform::SeamStatus after = accessibility_.requestPermission();
    if (!after.usable())
        debugLog_.write("requestAccessibilityPermission: still not allowed — " + after.message);
}

}  // namespace qivra
