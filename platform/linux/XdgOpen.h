#pragma once

#include <string>

namespace qivra::platform {

// Starts xdg-open with `url` as its one argument, detached and never through
// a shell; an address xdg-open would take for an option (a leading "-") or an
// empty one is refused. False when xdg-open could not be started.
bool openWithXdgOpen(const std::string& url);

}  // namespace qivra::platform
