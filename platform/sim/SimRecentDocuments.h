#pragma once

#include <mutex>
#include <vector>

#include "platform/workspace/RecentDocumentsSource.h"

namespace qivra::platform {

// A recent-documents list a test sets.
class SimRecentDocuments final : public RecentDocumentsSource {
public:
    std::vector<RecentDocument> recentDocuments() const override {
        std::lock_guard lock(mutex_);
        return documents_;
    }
    void setDocuments(std::vector<RecentDocument> documents) {
        std::lock_guard lock(mutex_);
        documents_ = std::move(documents);
    }

private:
    mutable std::mutex mutex_;
    std::vector<RecentDocument> documents_;
};

}  // namespace qivra::platform
