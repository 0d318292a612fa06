#pragma once

#include <map>
#include <string>

namespace qivra::share {

// The support report's facts about this machine, as a tool outside the
// running application knows them: "macOS" holds the distribution's
// PRETTY_NAME and the kernel release, "architecture" `uname -m`; what only
// the running application knows is "unknown".
std::map<std::string, std::string> supportEnvironment(bool applicationRunning);

}  // namespace qivra::share
