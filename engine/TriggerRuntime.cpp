#include "engine/TriggerRuntime.h"

namespace qivra::TriggerRuntime {

bool isWired(const TriggerType& trigger) {
    return !unavailableReason(trigger);
}

std::optional<std::string> unavailableReason(const TriggerType& trigger) {
    if (std::holds_alternative<USBTrigger>(trigger))
        return "USB device triggers are not yet supported in Qivra Pro 2.0.";
    if (std::holds_alternative<CalendarTriggerType>(trigger))
        return "Calendar triggers are not yet supported in Qivra Pro 2.0.";
    return std::nullopt;
}

}  // namespace qivra::TriggerRuntime
