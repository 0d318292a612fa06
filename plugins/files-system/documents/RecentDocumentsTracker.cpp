#include "plugins/files-system/documents/RecentDocumentsTracker.h"

#include <algorithm>

#include "platform/paths/Tilde.h"

namespace qivra::plugins {

void RecentDocumentsTracker::record(const std::string& path) {
    if (path.empty()) return;
    const std::string standardized = platform::standardizedPath(path);
    if (standardized.empty()) return;
    std::lock_guard lock(mutex_);
    std::erase(stored_, standardized);
    stored_.insert(stored_.begin(), standardized);
    if (stored_.size() > maxItems) stored_.resize(maxItems);
}

std::vector<std::string> RecentDocumentsTracker::stored() const {
    std::lock_guard lock(mutex_);
    return stored_;
}

void RecentDocumentsTracker::markStarted() {
    std::lock_guard lock(mutex_);
    started_ = true;
}

bool RecentDocumentsTracker::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

}  // namespace qivra::plugins
