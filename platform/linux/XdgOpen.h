#pragma once

#include <string>
#include <vector>

namespace qivra::platform {

// Starts xdg-open with `url` as its one argument through ProcessRunner (never
// a shell) and returns at once; an address xdg-open would take for an option
// (a leading "-") or an empty one is refused. False when xdg-open is not
// installed.
bool openWithXdgOpen(const std::string& url);

// Whether `program` is an executable file in one of PATH's folders.
bool programOnPath(const std::string& program);
// Starts `arguments` (the program first) through ProcessRunner on a thread
// of its own and returns at once; false when the program is not on PATH.
bool startDetached(std::vector<std::string> arguments);

}  // namespace qivra::platform
