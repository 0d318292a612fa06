#include "engine/TriggerRuntime.h"

#include "platform/ProductVersion.h"

namespace qivra::TriggerRuntime {

bool isWired(const TriggerType& trigger) {
    return !unavailableReason(trigger);
}

std::optional<std::string> unavailableReason(const TriggerType& trigger) {
    if (std::holds_alternative<USBTrigger>(trigger))
        return "USB device triggers are not yet supported in Qivra Pro " +
               std::string(productVersion) + ".";
    if (std::holds_alternative<CalendarTriggerType>(trigger))
        return "Calendar triggers are not yet supported in Qivra Pro " +
               std::string(productVersion) + ".";
    return std::nullopt;
}

}  // namespace qivra::TriggerRuntime
