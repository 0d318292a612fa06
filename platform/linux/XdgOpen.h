#pragma once

#include <string>

namespace qivra::platform {

// Starts xdg-open with `url` as its one argument through ProcessRunner (never
// a shell) and returns at once; an address xdg-open would take for an option
// (a leading "-") or an empty one is refused. False when xdg-open is not
// installed.
bool openWithXdgOpen(const std::string& url);

}  // namespace qivra::platform
