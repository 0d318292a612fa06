#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Environment.h"

namespace qivra::platform {

// The desktop-file id of the application that opens addresses of `scheme`,
// as xdg-open finds it: the "x-scheme-handler/<scheme>" default of the
// mimeapps.list files (the user's configuration first, then the system's
// and the application folders'), else the first entry the folders' desktop
// database (mimeinfo.cache) lists for it. Only an installed entry counts.
std::optional<std::string> urlHandlerFor(const std::string& scheme,
                                         const Environment& environment = processEnvironment());

// The desktop-file id of the application that opens files of the MIME
// `type` ("text/plain"), found the same way.
std::optional<std::string> mimeTypeHandlerFor(
    const std::string& type, const Environment& environment = processEnvironment());

// The desktop-file ids that open the file at `path`: the handler of its MIME
// type (by name and content), then those of the types it derives from
// ("text/plain" for a log file), each once.
std::vector<std::string> documentHandlersFor(const std::string& path,
                                             const Environment& environment = processEnvironment());

}  // namespace qivra::platform
