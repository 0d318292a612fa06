#pragma once

#include <filesystem>
#include <vector>

#include "platform/workspace/FileManager.h"

namespace qivra::platform {

// Records the items it was asked to show.
class SimFileManager final : public FileManager {
public:
    bool revealItem(const std::filesystem::path& item) override {
        revealed_.push_back(item);
        return true;
    }
    const std::vector<std::filesystem::path>& revealed() const { return revealed_; }

private:
    std::vector<std::filesystem::path> revealed_;
};

}  // namespace qivra::platform
