#pragma once

#include <vector>

#include "platform/workspace/ApplicationCatalog.h"

namespace qivra::platform {

// A fixed list, for runs without a desktop.
class SimApplicationCatalog final : public ApplicationCatalog {
public:
    explicit SimApplicationCatalog(std::vector<InstalledApplication> applications)
        : applications_(std::move(applications)) {}
    std::vector<InstalledApplication> installedApplications() const override {
        return applications_;
    }

private:
    std::vector<InstalledApplication> applications_;
};

}  // namespace qivra::platform
