#pragma once

#include <string>
#include <string_view>

namespace qivra::editor {

// "v. 1.2.3", or "v. 1.2.3 (45)" when the build has a number.
std::string versionLabel(std::string_view version, std::string_view build);
// The label of this build (the project's version and build number), made
// once. Any thread.
const std::string& appVersionLabel();

}  // namespace qivra::editor
