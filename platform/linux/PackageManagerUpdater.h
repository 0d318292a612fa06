#pragma once

#include <string>

#include "platform/alerts/AlertPresenter.h"
#include "platform/paths/InstallLocation.h"
#include "platform/updates/Updater.h"
#include "platform/workspace/Workspace.h"

namespace qivra::platform {

// Linux has no updater inside the program: a copy a package manager
// installed gets its updates from there, any other copy from the product's
// page. So a check says which, and nothing ever checks by itself; the
// automatic setting is kept only to be read back.
class PackageManagerUpdater final : public Updater {
public:
    static constexpr const char* packageManagerTitle = "Updates Come from Your Package Manager";
    static constexpr const char* packageManagerText =
        "Qivra Pro was installed by your system's package manager, which also brings its "
        "updates. Use your desktop's software updater to get new versions.";

    PackageManagerUpdater(const InstallLocation& location, AlertPresenter& alerts,
                          Workspace& workspace, std::string productPage)
        : location_(location),
          alerts_(alerts),
          workspace_(workspace),
          productPage_(std::move(productPage)) {}

    void checkForUpdates() override;
    bool automaticallyChecksForUpdates() const override { return automatic_; }
    void setAutomaticallyChecksForUpdates(bool enabled) override { automatic_ = enabled; }

private:
    const InstallLocation& location_;
    AlertPresenter& alerts_;
    Workspace& workspace_;
    std::string productPage_;
    bool automatic_ = false;
};

}  // namespace qivra::platform
