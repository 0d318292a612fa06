#include "platform/accessibility/SecureElement.h"

#include "platform/text/CaseInsensitive.h"

namespace qivra::platform {

bool isSecureElement(const std::optional<std::string>& role,
                     const std::optional<std::string>& subrole) {
    if (role == "AXSecureTextField") return true;
    if (!subrole) return false;
    const std::string lowered = lowercased(*subrole);
    return lowered.find("secure") != std::string::npos ||
           lowered.find("password") != std::string::npos;
}

}  // namespace qivra::platform
