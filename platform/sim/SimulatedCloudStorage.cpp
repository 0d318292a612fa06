#include "platform/sim/SimulatedCloudStorage.h"

namespace qivra::platform {

SeamStatus SimulatedCloudStorage::status() const {
    std::lock_guard lock(mutex_);
    return {true, signedIn_, signedIn_ ? "" : "Not signed in to the simulated cloud drive."};
}

bool SimulatedCloudStorage::isSignedIn() const {
    std::lock_guard lock(mutex_);
    return signedIn_;
}

std::optional<std::filesystem::path> SimulatedCloudStorage::containerFolder() const {
    std::lock_guard lock(mutex_);
    return container_;
}

void SimulatedCloudStorage::startWatching(ChangeHandler onChange) {
    std::lock_guard lock(mutex_);
    watcher_ = std::move(onChange);
}

void SimulatedCloudStorage::stopWatching() {
    std::lock_guard lock(mutex_);
    watcher_ = nullptr;
}

bool SimulatedCloudStorage::isWatching() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(watcher_);
}

void SimulatedCloudStorage::setSignedIn(bool signedIn) {
    std::lock_guard lock(mutex_);
    signedIn_ = signedIn;
}

void SimulatedCloudStorage::setContainerFolder(std::optional<std::filesystem::path> folder) {
    std::lock_guard lock(mutex_);
    container_ = std::move(folder);
}

bool SimulatedCloudStorage::triggerRemoteChange() {
    ChangeHandler watcher;
    {
        std::lock_guard lock(mutex_);
        watcher = watcher_;
    }
    if (!watcher) return false;
    watcher();
    return true;
}

}  // namespace qivra::platform
