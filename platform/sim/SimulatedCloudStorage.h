#pragma once

#include <mutex>

#include "platform/cloud/CloudStorage.h"

namespace qivra::platform {

// A scriptable cloud drive: tests sign in and out, make a container folder
// appear (any local folder) and trigger remote-change notices.
class SimulatedCloudStorage final : public CloudStorage {
public:
    SeamStatus status() const override;
    bool isSignedIn() const override;
    std::optional<std::filesystem::path> containerFolder() const override;
    void startWatching(ChangeHandler onChange) override;
    void stopWatching() override;
    bool isWatching() const override;

    void setSignedIn(bool signedIn);
    void setContainerFolder(std::optional<std::filesystem::path> folder);
    // Delivers one update notice to the watcher, on the calling thread, as
    // the platform would from its own thread. Returns whether anyone watched.
    bool triggerRemoteChange();

private:
    mutable std::mutex mutex_;
    bool signedIn_ = false;
    std::optional<std::filesystem::path> container_;
    ChangeHandler watcher_;
};

}  // namespace qivra::platform
