#pragma once

#include <optional>
#include <string>

namespace qivra::platform {

// Whether an element is a password field: role "AXSecureTextField", or a
// subrole that names "secure" or "password" in any letter case. Nobody
// reads the "AXValue" of such an element.
bool isSecureElement(const std::optional<std::string>& role,
                     const std::optional<std::string>& subrole);

}  // namespace qivra::platform
