#include "platform/workspace/ApplicationCatalog.h"

#include "platform/text/CaseInsensitive.h"

namespace qivra::platform {

std::optional<InstalledApplication> ApplicationCatalog::find(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    const auto applications = installedApplications();
    for (const auto& application : applications)
        if (application.id == name) return application;
    for (const auto& application : applications)
        if (equalsIgnoringCase(application.name, name)) return application;
    for (const auto& application : applications)
        if (application.program == name) return application;
    return std::nullopt;
}

}  // namespace qivra::platform
