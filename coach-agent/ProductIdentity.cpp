#include "coach-agent/ProductIdentity.h"

#include "platform/text/CaseInsensitive.h"

namespace qivra {

std::set<std::string> productBundleIdentifiers(const std::optional<std::string>& ownDesktopId) {
    std::set<std::string> identifiers{"com.halvane.qivrapro", "com.halvane.qivrapro.dev"};
    if (ownDesktopId) identifiers.insert(platform::lowercased(*ownDesktopId));
    return identifiers;
}

bool observesProduct(const GlobalUIObservation& observation,
                     const std::set<std::string>& productIdentifiers) {
    if (observation.bundleIdentifier &&
        productIdentifiers.contains(platform::lowercased(*observation.bundleIdentifier)))
        return true;
    return platform::foldedCase(observation.appName).find("qivra") != std::string::npos;
}

}  // namespace qivra
