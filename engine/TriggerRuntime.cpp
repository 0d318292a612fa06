#include "engine/TriggerRuntime.h"

namespace qivra::TriggerRuntime {

bool isWired(const TriggerType& trigger) {
    return !unavailableReason(trigger);
}

std::optional<std::string> unavailableReason(const TriggerType& trigger) {
    if (std::holds_alternative<USBTrigger>(trigger))
        return "USB device launchers do not fire on Linux: Qivra Pro does not watch USB "
               "devices here.";
    if (std::holds_alternative<CalendarTriggerType>(trigger))
        return "Calendar launchers do not fire on Linux: Qivra Pro reads no calendar here.";
    return std::nullopt;
}

std::string markedDisplayName(const TriggerType& trigger, const KeyCodeMap& keys) {
    std::string label = menuDisplayName(trigger, keys);
    if (!isWired(trigger)) label += " (" + std::string(doesNotFire) + ")";
    return label;
}

}  // namespace qivra::TriggerRuntime
