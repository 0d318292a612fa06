#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "models/store/DataStore.h"
#include "models/store/SharedRecord.h"

namespace qivra {
namespace {

// A store's settings: copies share them until one of them is changed, a
// read never copies them, and the change leaves every other copy as it was.
TEST(SharedRecordTest, CopiesShareTheSettingsUntilOneChangesThem) {
    DataStore store;
    store.preferences->paletteLocation = "10,20";
    const DataStore snapshot = store;  // as the engine's workers get it
    EXPECT_TRUE(sharesBlock(store.preferences, snapshot.preferences));

    const Preferences& read = *std::as_const(store.preferences);
    EXPECT_EQ(read.paletteLocation, "10,20");
    EXPECT_TRUE(sharesBlock(store.preferences, snapshot.preferences)) << "a read copied";

    store.preferences->menuInBar = false;
    EXPECT_FALSE(sharesBlock(store.preferences, snapshot.preferences));
    EXPECT_TRUE(snapshot.preferences->menuInBar);
    EXPECT_FALSE(store.preferences->menuInBar);
    EXPECT_EQ(snapshot.preferences->paletteLocation, "10,20");
    EXPECT_NE(store, snapshot);

    // Alone with its block, the store changes it in place.
    const Preferences* own = &*std::as_const(store.preferences);
    store.preferences->menuNameInBar = false;
    EXPECT_EQ(&*std::as_const(store.preferences), own);

    // Equal values in separate blocks are equal stores.
    DataStore other = snapshot;
    other.preferences->menuInBar = false;
    other.preferences->menuNameInBar = false;
    EXPECT_FALSE(sharesBlock(other.preferences, store.preferences));
    EXPECT_EQ(other, store);
}

// The store keeps its stored form: the settings are written and read as
// the plain record is, by both of the document's writers and readers.
TEST(SharedRecordTest, TheSettingsAreStoredAsThePlainRecord) {
    DataStore store;
    store.preferences->speechVoice = "Alex";
    store.preferences->paletteLocation = "100,32";
    store.preferences->defaultShortcutRepeatCount = 3;
    const std::string text = store.encodeDocument();
    const Json tree = Json::parse(text);
    EXPECT_EQ(tree.at("preferences"), coding::encode(*store.preferences));
    EXPECT_EQ(DataStore::decodeDocument(text), store);
    EXPECT_EQ(coding::decodeValue<DataStore>(tree), store);
    EXPECT_EQ(*DataStore::decodeDocument(text).preferences, *store.preferences);
}

// Copies read on other threads keep their settings while the store is
// edited on this one.
TEST(SharedRecordTest, CopiesReadOnOtherThreadsKeepTheirSettings) {
    DataStore store;
    const DataStore before = store;
    std::atomic<bool> editing = true;
    std::atomic<int> wrongReads = 0;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 2; ++reader)
        readers.emplace_back([copy = before, &editing, &wrongReads] {
            do {
                if (copy.preferences->speechVoice != "Samantha") ++wrongReads;
            } while (editing);
        });
    for (int round = 0; round < 200; ++round) {
        const DataStore snapshot = store;
        store.preferences->speechVoice = "Voice " + std::to_string(round);
        EXPECT_NE(snapshot.preferences->speechVoice, store.preferences->speechVoice);
    }
    editing = false;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrongReads, 0);
    EXPECT_EQ(before.preferences->speechVoice, "Samantha");
}

}  // namespace
}  // namespace qivra
