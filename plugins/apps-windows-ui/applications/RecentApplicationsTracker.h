#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {

// Remembers which applications the user brought to the front most recently
// (bundle identifiers, newest first, at most 15, never this product), in
// memory only, and keeps the front-application record current from every
// activation. Make, start and destroy it on the main thread; bundleIDs()
// may be read from any thread.
class RecentApplicationsTracker {
public:
    static constexpr std::size_t maxItems = 15;

    RecentApplicationsTracker(platform::Workspace& workspace, FrontApplicationRecord& record);
    ~RecentApplicationsTracker();
    RecentApplicationsTracker(const RecentApplicationsTracker&) = delete;
    RecentApplicationsTracker& operator=(const RecentApplicationsTracker&) = delete;

    // Notes the frontmost application and starts hearing activations; later
    // calls do nothing.
    void start();
    // Moves `bundleID` to the front of the list.
    void record(const std::optional<std::string>& bundleID);
    std::vector<std::string> bundleIDs() const;

private:
    platform::Workspace& workspace_;
    FrontApplicationRecord& record_;
    mutable std::mutex mutex_;
    std::vector<std::string> bundleIDs_;
    std::optional<platform::ApplicationObserverToken> observer_;
};

}  // namespace qivra::plugins
