#include "engine/CloudSyncManager.h"

#include <system_error>

#include "engine/SpeechCorrectionEntry.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateFolder.h"
#include "platform/log/SystemLog.h"

namespace qivra {

namespace fs = std::filesystem;

CloudSyncManager::CloudSyncManager(platform::CloudStorage& storage, platform::AppPaths paths,
                                   platform::MainQueue& mainQueue)
    : storage_(storage),
      paths_(std::move(paths)),
      mainQueue_(mainQueue),
      self_(std::make_shared<CloudSyncManager*>(this)) {
    ensureDirectoriesExist();
}

CloudSyncManager::~CloudSyncManager() {
    stopMonitoring();
}

std::optional<fs::path> CloudSyncManager::iCloudContainerURL() const {
    return storage_.containerFolder();
}

std::optional<fs::path> CloudSyncManager::iCloudDocumentsURL() const {
    if (auto container = iCloudContainerURL()) return *container / "Documents";
    return std::nullopt;
}

fs::path CloudSyncManager::activeDirectory() const {
    // Only the container's existence decides, not the account state.
    if (auto documents = iCloudDocumentsURL()) return *documents;
    return localDirectory();
}

void CloudSyncManager::ensureDirectoriesExist() {
    std::error_code ignored;
    platform::createPrivateFolders(localDirectory());  // a failure shows in the first save
    const auto documents = iCloudDocumentsURL();
    if (!documents) return;
    platform::createPrivateFolders(*documents);

    const fs::path cloudStore = *documents / dataStoreFile;
    if (fs::exists(cloudStore, ignored) || !fs::exists(localMirrorURL(), ignored)) return;
    std::error_code error;
    fs::copy_file(localMirrorURL(), cloudStore, error);
    if (error) {
        platform::systemLog("[CloudSync] Migration failed: " + error.message());
    } else {
        platform::systemLog("[CloudSync] Migrated DataStore.json from local to iCloud");
    }
    const fs::path localSpeech = localDirectory() / speechDictionaryFile;
    const fs::path cloudSpeech = *documents / speechDictionaryFile;
    if (fs::exists(localSpeech, ignored) && !fs::exists(cloudSpeech, ignored)) {
        std::error_code copyError;
        fs::copy_file(localSpeech, cloudSpeech, copyError);
        if (!copyError) platform::systemLog("[CloudSync] Migrated SpeechDictionary.json to iCloud");
    }
}

std::vector<CloudSyncManager::SpeechCorrection> CloudSyncManager::loadSpeechDictionary() const {
    const auto bytes = platform::readWholeFile(speechDictionaryURL());
    if (!bytes) return {};
    const auto json = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !json.is_array()) return {};
    std::vector<SpeechCorrection> pairs;
    try {
        for (const auto& item : json) {
            auto entry = item.get<SpeechCorrectionEntry>();
            pairs.emplace_back(std::move(entry.pattern), std::move(entry.replacement));
        }
    } catch (const nlohmann::json::exception&) {
        return {};
    }
    return pairs;
}

std::optional<std::string> CloudSyncManager::saveSpeechDictionary(
    const std::vector<SpeechCorrection>& entries) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const auto& [pattern, replacement] : entries) {
        json.push_back(SpeechCorrectionEntry{pattern, replacement});
    }
    try {
        platform::writeFileAtomically(speechDictionaryURL(), json.dump());
    } catch (const std::exception& error) {
        // The previous dictionary stays; speech keeps working with it.
        return error.what();
    }
    return std::nullopt;
}

void CloudSyncManager::startMonitoring() {
    if (!storage_.isSignedIn()) {
        platform::systemLog("[CloudSync] No cloud drive to sync with — using local storage only");
        return;
    }
    platform::systemLog("[CloudSync] iCloud available — monitoring for remote changes");
    // The notice may come on any thread, even while the manager goes away,
    // so it touches no member: it logs and queues the callback on the main
    // queue, where the manager is checked again.
    std::weak_ptr<CloudSyncManager*> weak = self_;
    platform::MainQueue& mainQueue = mainQueue_;
    storage_.startWatching([weak, &mainQueue] { metadataQueryDidUpdate(weak, mainQueue); });
}

void CloudSyncManager::stopMonitoring() {
    if (storage_.isWatching()) storage_.stopWatching();
}

void CloudSyncManager::metadataQueryDidUpdate(const std::weak_ptr<CloudSyncManager*>& weak,
                                              platform::MainQueue& mainQueue) {
    platform::systemLog("[CloudSync] Remote change detected from another computer");
    mainQueue.post([weak] {
        auto self = weak.lock();
        if (self && (*self)->onRemoteDataChanged) (*self)->onRemoteDataChanged();
    });
}

std::string CloudSyncManager::syncStatus() const {
    if (!storage_.isSignedIn()) return "Local only (no cloud drive to sync with)";
    std::error_code ignored;
    if (auto documents = iCloudDocumentsURL(); documents && fs::is_directory(*documents, ignored))
        return "Syncing via iCloud";
    return "iCloud signed in but container not available";
}

void CloudSyncManager::backupToLocal(std::string_view document) const {
    try {
        platform::writeFileAtomically(localMirrorURL(), document);
    } catch (const std::exception&) {
        // The mirror is a spare copy; the next save writes it again.
    }
}

}  // namespace qivra
