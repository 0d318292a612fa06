#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/trash/Trash.h"

namespace qivra::platform {

// A trash that is one folder: each item is renamed into it (a number added
// when the name is taken), so tests find it there afterwards.
class SimTrash final : public Trash {
public:
    explicit SimTrash(std::filesystem::path folder) : folder_(std::move(folder)) {}

    SeamStatus status() const override;
    std::optional<std::string> moveToTrash(const std::string& path) override;
    // Deletes what the folder holds.
    std::optional<std::string> empty() override;

    const std::filesystem::path& folder() const { return folder_; }
    // The paths handed to moveToTrash that went there, in order.
    std::vector<std::string> trashed() const;

private:
    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::vector<std::string> trashed_;
};

}  // namespace qivra::platform
