#include "engine/CloudSyncManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "platform/log/SystemLog.h"
#include "platform/sim/SimulatedCloudStorage.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using platform::readWholeFile;

class CloudSyncManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<CloudSyncManager> makeManager() {
        return std::make_unique<CloudSyncManager>(cloud, platform::AppPaths::rootedAt(root.path()),
                                                  loop);
    }
    void withContainer() { cloud.setContainerFolder(root / "container"); }
    fs::path localFolder() const { return root / "data" / "qivra-pro" / "store"; }
    fs::path cloudDocuments() const { return root / "container" / "Documents"; }
    void writeLocal(const std::string& name, const std::string& text) {
        fs::create_directories(localFolder());
        std::ofstream(localFolder() / name) << text;
    }

    testing::TempFolder root;
    platform::VirtualTimeLoop loop;
    platform::SimulatedCloudStorage cloud;
    platform::SystemLogCapture log;
};

TEST_F(CloudSyncManagerTest, WithoutContainerEverythingIsLocal) {
    auto manager = makeManager();
    EXPECT_TRUE(fs::is_directory(localFolder()));
    EXPECT_EQ(manager->activeDirectory(), localFolder());
    EXPECT_EQ(manager->dataStoreURL(), localFolder() / "DataStore.json");
    EXPECT_EQ(manager->syncStatus(), "Local only (no cloud drive to sync with)");
    cloud.setSignedIn(true);
    EXPECT_EQ(manager->syncStatus(), "iCloud signed in but container not available");
}

TEST_F(CloudSyncManagerTest, ContainerIsAskedAnewOnEveryAccess) {
    auto manager = makeManager();
    withContainer();
    fs::create_directories(cloudDocuments());
    cloud.setSignedIn(true);
    EXPECT_EQ(manager->activeDirectory(), cloudDocuments());
    EXPECT_EQ(manager->speechDictionaryURL(), cloudDocuments() / "SpeechDictionary.json");
    EXPECT_EQ(manager->syncStatus(), "Syncing via iCloud");
    cloud.setContainerFolder(std::nullopt);
    EXPECT_EQ(manager->activeDirectory(), localFolder());
}

TEST_F(CloudSyncManagerTest, FirstContainerGetsCopiesOfTheLocalFiles) {
    writeLocal("DataStore.json", "{\"local\":1}");
    writeLocal("SpeechDictionary.json", "[]");
    withContainer();
    makeManager();
    EXPECT_EQ(readWholeFile(cloudDocuments() / "DataStore.json"), "{\"local\":1}");
    EXPECT_EQ(readWholeFile(cloudDocuments() / "SpeechDictionary.json"), "[]");
    EXPECT_TRUE(fs::exists(localFolder() / "DataStore.json")) << "copied, not moved";
    EXPECT_EQ(log.count("[CloudSync] Migrated DataStore.json from local to iCloud"), 1u);
    EXPECT_EQ(log.count("[CloudSync] Migrated SpeechDictionary.json to iCloud"), 1u);
}

TEST_F(CloudSyncManagerTest, ContainerHoldingADataStoreGetsNothingCopied) {
    writeLocal("DataStore.json", "{\"local\":1}");
    writeLocal("SpeechDictionary.json", "[]");
    fs::create_directories(cloudDocuments());
    std::ofstream(cloudDocuments() / "DataStore.json") << "{\"cloud\":1}";
    withContainer();
    makeManager();
    EXPECT_EQ(readWholeFile(cloudDocuments() / "DataStore.json"), "{\"cloud\":1}");
    EXPECT_FALSE(fs::exists(cloudDocuments() / "SpeechDictionary.json"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CloudSyncManagerTest, ASpeechDictionaryThatCannotBeWrittenSaysWhy) {
    auto manager = makeManager();
    // A folder where the file belongs: the atomic rename cannot replace it.
    fs::create_directories(manager->speechDictionaryURL() / "held");
    const auto failure = manager->saveSpeechDictionary({{"jason", "JSON"}});
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->empty());
    EXPECT_TRUE(fs::is_directory(manager->speechDictionaryURL() / "held"));
}

TEST_F(CloudSyncManagerTest, SpeechDictionaryRoundTripAndStrictDecoding) {
    auto manager = makeManager();
    EXPECT_EQ(manager->saveSpeechDictionary({}), std::nullopt);
    EXPECT_EQ(readWholeFile(manager->speechDictionaryURL()), "[]");

    EXPECT_EQ(manager->saveSpeechDictionary({{"cue tea", "Qt"}, {"jason", "JSON"}}), std::nullopt);
    EXPECT_EQ(
        readWholeFile(manager->speechDictionaryURL()),
        R"([{"pattern":"cue tea","replacement":"Qt"},{"pattern":"jason","replacement":"JSON"}])");
    EXPECT_EQ(manager->loadSpeechDictionary(), (std::vector<CloudSyncManager::SpeechCorrection>{
                                                   {"cue tea", "Qt"}, {"jason", "JSON"}}));

    for (const char* bad : {R"([{"pattern":"a","replacement":"b"},{"pattern":"c"}])",
                            R"([{"pattern":"a","replacement":1}])", "{}", "not json"}) {
        std::ofstream(manager->speechDictionaryURL()) << bad;
        EXPECT_TRUE(manager->loadSpeechDictionary().empty()) << bad;
    }
}

TEST_F(CloudSyncManagerTest, RemoteChangesReachTheCallbackOnTheMainQueue) {
    auto manager = makeManager();
    int calls = 0;
    manager->onRemoteDataChanged = [&] { ++calls; };

    manager->startMonitoring();
    EXPECT_FALSE(manager->isMonitoring());
    EXPECT_EQ(log.count("[CloudSync] No cloud drive to sync with — using local storage only"), 1u);

    cloud.setSignedIn(true);
    manager->startMonitoring();
    EXPECT_EQ(log.count("[CloudSync] iCloud available — monitoring for remote changes"), 1u);
    // The platform delivers notices on its own thread; the callback waits for the main queue.
    std::thread([&] { cloud.triggerRemoteChange(); }).join();
    cloud.triggerRemoteChange();
    EXPECT_EQ(calls, 0);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 2) << "one call per notice, no coalescing";
    EXPECT_EQ(log.count("[CloudSync] Remote change detected from another computer"), 2u);

    manager->stopMonitoring();
    manager->stopMonitoring();
    EXPECT_FALSE(cloud.triggerRemoteChange());
}

TEST_F(CloudSyncManagerTest, QueuedNoticeDoesNothingOnceTheManagerIsGone) {
    auto manager = makeManager();
    cloud.setSignedIn(true);
    int calls = 0;
    manager->onRemoteDataChanged = [&] { ++calls; };
    manager->startMonitoring();
    cloud.triggerRemoteChange();
    manager.reset();
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(cloud.isWatching());
}

}  // namespace
}  // namespace qivra
