#pragma once

#include <filesystem>
#include <string>

#include "platform/alerts/AlertPresenter.h"
#include "platform/paths/InstallLocation.h"
#include "platform/updates/Updater.h"

namespace qivra::platform {

// Linux has no updater inside the program: a copy a package manager
// installed gets its updates from there, a copy built from source from its
// source tree. So a check says how this copy was installed and how to update
// it, and nothing ever checks by itself; the automatic setting is kept only
// to be read back.
class PackageManagerUpdater final : public Updater {
public:
    static constexpr const char* packageManagerTitle = "Updates Come from Your Package Manager";
    static constexpr const char* packageManagerText =
        "Qivra Pro was installed by your system's package manager, which also brings its "
        "updates. Use your desktop's software updater to get new versions.";
    static constexpr const char* buildTreeTitle = "Qivra Pro Runs from Its Build Tree";
    static constexpr const char* makeInstallTitle = "Qivra Pro Was Installed with make install";

    // The trees this copy was built from and in.
    struct BuildTrees {
        std::filesystem::path source;
        std::filesystem::path build;
    };

    PackageManagerUpdater(const InstallLocation& location, AlertPresenter& alerts, BuildTrees trees)
        : location_(location), alerts_(alerts), trees_(std::move(trees)) {}

    void checkForUpdates() override;
    bool automaticallyChecksForUpdates() const override { return automatic_; }
    void setAutomaticallyChecksForUpdates(bool enabled) override { automatic_ = enabled; }

private:
    const InstallLocation& location_;
    AlertPresenter& alerts_;
    BuildTrees trees_;
    bool automatic_ = false;
};

}  // namespace qivra::platform
