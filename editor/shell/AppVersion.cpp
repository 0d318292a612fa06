#include "editor/shell/AppVersion.h"

#include "platform/ProductVersion.h"

namespace qivra::editor {

std::string versionLabel(std::string_view version, std::string_view build) {
    std::string label = "v. " + std::string(version);
    if (!build.empty()) label += " (" + std::string(build) + ")";
    return label;
}

const std::string& appVersionLabel() {
    static const std::string label = versionLabel(productVersion, QIVRA_BUILD_NUMBER);
    return label;
}

}  // namespace qivra::editor
