#include "plugins/apps-windows-ui/applications/RecentApplicationsTracker.h"

#include <algorithm>

namespace qivra::plugins {

RecentApplicationsTracker::RecentApplicationsTracker(platform::Workspace& workspace,
                                                     FrontApplicationRecord& record)
    : workspace_(workspace), record_(record) {}

RecentApplicationsTracker::~RecentApplicationsTracker() {
    if (observer_) workspace_.removeApplicationObserver(*observer_);
}

void RecentApplicationsTracker::start() {
    if (observer_) return;
    const auto front = workspace_.frontmostApplication();
    record_.noteFrontApplication(front, workspace_);
    record(front ? front->bundleIdentifier : std::nullopt);
    observer_ = workspace_.addApplicationObserver([this](const platform::ApplicationEvent& event) {
        if (event.kind != platform::ApplicationEvent::Kind::Activated) return;
        record_.noteFrontApplication(event.application, workspace_);
        record(event.application.bundleIdentifier);
    });
}

void RecentApplicationsTracker::record(const std::optional<std::string>& bundleID) {
    if (!bundleID || bundleID->empty()) return;
    if (const auto own = workspace_.ownBundleIdentifier(); own && *own == *bundleID) return;
    std::lock_guard lock(mutex_);
    std::erase(bundleIDs_, *bundleID);
    bundleIDs_.insert(bundleIDs_.begin(), *bundleID);
    if (bundleIDs_.size() > maxItems) bundleIDs_.resize(maxItems);
}

std::vector<std::string> RecentApplicationsTracker::bundleIDs() const {
    std::lock_guard lock(mutex_);
    return bundleIDs_;
}

}  // namespace qivra::plugins
