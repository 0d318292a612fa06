#pragma once

#include "platform/paths/InstallLocation.h"

namespace qivra::platform {

// The running program as the kernel names it (/proc/self/exe), with the
// home folder from $HOME.
class ProcessInstallLocation final : public InstallLocation {
public:
    InstallPlace place() const override;
};

}  // namespace qivra::platform
