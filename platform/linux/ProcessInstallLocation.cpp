#include "platform/linux/ProcessInstallLocation.h"

#include <cstdlib>

namespace qivra::platform {

InstallPlace ProcessInstallLocation::place() const {
    const char* home = std::getenv("HOME");
    return installPlaceOf("/proc/self/exe", home ? home : "");
}

}  // namespace qivra::platform
