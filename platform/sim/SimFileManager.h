#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/workspace/FileManager.h"

namespace qivra::platform {

// Records the items and folders it was asked to show; a test may make it
// refuse every request, as a desktop without a file manager does, and name
// the running application that stands for the file manager.
class SimFileManager final : public FileManager {
public:
    bool revealItem(const std::filesystem::path& item) override {
        std::lock_guard lock(mutex_);
        revealed_.push_back(item);
        return !refusing_;
    }
    bool showFolder(const std::filesystem::path& folder) override {
        std::lock_guard lock(mutex_);
        shownFolders_.push_back(folder);
        return !refusing_;
    }
    std::vector<std::filesystem::path> revealed() const {
        std::lock_guard lock(mutex_);
        return revealed_;
    }
    std::vector<std::filesystem::path> shownFolders() const {
        std::lock_guard lock(mutex_);
        return shownFolders_;
    }
    void refuse(bool refusing) {
        std::lock_guard lock(mutex_);
        refusing_ = refusing;
    }
    std::optional<std::string> applicationIdentifier() const override {
        std::lock_guard lock(mutex_);
        return applicationIdentifier_;
    }
    void setApplicationIdentifier(std::optional<std::string> identifier) {
        std::lock_guard lock(mutex_);
        applicationIdentifier_ = std::move(identifier);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::filesystem::path> revealed_;
    std::vector<std::filesystem::path> shownFolders_;
    bool refusing_ = false;
    std::optional<std::string> applicationIdentifier_;
};

}  // namespace qivra::platform
