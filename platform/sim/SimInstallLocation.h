#pragma once

#include "platform/paths/InstallLocation.h"

namespace qivra::platform {

// The program at a path a test gives.
class SimInstallLocation final : public InstallLocation {
public:
    SimInstallLocation(std::filesystem::path program, std::filesystem::path home)
        : program_(std::move(program)), home_(std::move(home)) {}
    InstallPlace place() const override { return installPlaceOf(program_, home_); }

private:
    std::filesystem::path program_;
    std::filesystem::path home_;
};

}  // namespace qivra::platform
