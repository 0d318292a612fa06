#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace qivra::plugins {

// The documents the document command opened in this run, most recent
// first, each path standardized and listed once, at most maxItems. Kept in
// memory only. One lock serves every call, so any thread may record and
// read.
class RecentDocumentsTracker {
public:
    static constexpr std::size_t maxItems = 15;

    void record(const std::string& path);
    std::vector<std::string> stored() const;
    void markStarted();
    bool started() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> stored_;
    bool started_ = false;
};

}  // namespace qivra::plugins
