#include "platform/accessibility/Accessibility.h"

#include "platform/text/CaseInsensitive.h"

namespace qivra::platform {

std::string accessibilityRefusal(std::string_view need, const SeamStatus& status) {
    std::string text(need);
    if (!status.message.empty()) text += " " + status.message;
    return text;
}

bool isSecureElement(const std::optional<std::string>& role,
                     const std::optional<std::string>& subrole) {
    if (role == "AXSecureTextField") return true;
    if (!subrole) return false;
    const std::string lowered = lowercased(*subrole);
    return lowered.find("secure") != std::string::npos ||
           lowered.find("password") != std::string::npos;
}

int axErrorNumber(AXStatus status) {
    switch (status) {
        case AXStatus::success:
            return 0;
        case AXStatus::failure:
            return -25200;
        case AXStatus::cannotComplete:
            return -25204;
        case AXStatus::attributeUnsupported:
            return -25205;
        case AXStatus::actionUnsupported:
            return -25206;
    }
    return -25200;
}

}  // namespace qivra::platform
