#pragma once

#include "platform/cloud/CloudStorage.h"

namespace qivra::platform {

// Linux has no iCloud Drive: never signed in, no container, nothing to
// watch. The data stays in the local data folder.
class NoCloudStorage final : public CloudStorage {
public:
    SeamStatus status() const override;
    bool isSignedIn() const override { return false; }
    std::optional<std::filesystem::path> containerFolder() const override { return std::nullopt; }
    void startWatching(ChangeHandler) override {}
    void stopWatching() override {}
    bool isWatching() const override { return false; }
};

}  // namespace qivra::platform
