#pragma once

#include <optional>
#include <string>

#include "platform/Environment.h"

namespace qivra::platform {

// The desktop-file id of the application that opens addresses of `scheme`,
// as xdg-open finds it: the "x-scheme-handler/<scheme>" default of the
// mimeapps.list files (the user's configuration first, then the system's
// and the application folders'), else the first entry the folders' desktop
// database (mimeinfo.cache) lists for it. Only an installed entry counts.
std::optional<std::string> urlHandlerFor(const std::string& scheme,
                                         const Environment& environment = processEnvironment());

}  // namespace qivra::platform
