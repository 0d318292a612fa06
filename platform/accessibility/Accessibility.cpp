#include "platform/accessibility/Accessibility.h"

namespace qivra::platform {

std::string accessibilityRefusal(std::string_view need, const SeamStatus& status) {
    std::string text(need);
    if (!status.message.empty()) text += " " + status.message;
    return text;
}

}  // namespace qivra::platform
