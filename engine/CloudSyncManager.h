#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/CloudStorage.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// Decides where the data files live and keeps the two places in step: the
// cloud container's "Documents" folder when a container exists (with a local
// mirror of the data document), else the local data folder. Also watches the
// container for changes made on another computer, and keeps the speech
// dictionary beside the data document.
class CloudSyncManager {
public:
    using SpeechCorrection = std::pair<std::string, std::string>;  // pattern, replacement

    // Makes the folders (ensureDirectoriesExist) right away.
    CloudSyncManager(platform::CloudStorage& storage, platform::AppPaths paths,
                     platform::MainQueue& mainQueue);
    ~CloudSyncManager();
    CloudSyncManager(const CloudSyncManager&) = delete;
    CloudSyncManager& operator=(const CloudSyncManager&) = delete;

    const std::string containerID = "iCloud.com.halvane.qivrapro";
    const std::string dataStoreFile = "DataStore.json";
    const std::string speechDictionaryFile = "SpeechDictionary.json";

    bool iCloudAvailable() const { return storage_.isSignedIn(); }
    std::optional<std::filesystem::path> iCloudContainerURL() const;
    std::optional<std::filesystem::path> iCloudDocumentsURL() const;
    std::filesystem::path localDirectory() const { return paths_.localDataFolder(); }
    std::filesystem::path activeDirectory() const;
    std::filesystem::path dataStoreURL() const { return activeDirectory() / dataStoreFile; }
    std::filesystem::path speechDictionaryURL() const {
        return activeDirectory() / speechDictionaryFile;
    }
    std::filesystem::path localMirrorURL() const { return localDirectory() / dataStoreFile; }

    void ensureDirectoriesExist();

    std::vector<SpeechCorrection> loadSpeechDictionary() const;
    // Writes the whole dictionary atomically; why it could not, else nothing
    // (the previous file then stays as it was).
    std::optional<std::string> saveSpeechDictionary(
        const std::vector<SpeechCorrection>& entries) const;

    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return storage_.isWatching(); }
    std::string syncStatus() const;

    // Writes the local mirror of the data document, given in its file form
    // (the very bytes just saved, so the two copies cannot differ); a failure
    // is ignored (the active copy is the one that counts).
    void backupToLocal(std::string_view document) const;

    // Called on the main queue after each remote change, when set.
    std::function<void()> onRemoteDataChanged;

private:
    static void metadataQueryDidUpdate(const std::weak_ptr<CloudSyncManager*>& weak,
                                       platform::MainQueue& mainQueue);

    platform::CloudStorage& storage_;
    platform::AppPaths paths_;
    platform::MainQueue& mainQueue_;
    // Queued work holds this weakly and does nothing once the manager is gone.
    std::shared_ptr<CloudSyncManager*> self_;
};

}  // namespace qivra
