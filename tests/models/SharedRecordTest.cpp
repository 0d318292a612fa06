#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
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

// Every field of `record` changed, each to a value of its own per `round`.
Preferences changedRecord(int round) {
    Preferences record;
    Preferences::forEachField(record, [&](const char*, auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, bool>)
            field = round % 2 == 0 ? !field : field;
        else if constexpr (std::is_same_v<Field, std::string>)
            field += std::to_string(round);
        else if constexpr (std::is_same_v<Field, std::optional<std::string>>)
            field = std::to_string(round) + ",1";
        else
            field += static_cast<Field>(round + 1);
    });
    return record;
}

// A store edited field by field and whole, while copies are taken, kept
// and let go in between: after each step it holds what a plain record
// edited the same way holds, and every copy still holds what it held when
// it was taken, however the store reuses the blocks it gave up.
TEST(SharedRecordTest, FieldAndWholeEditsAmidCopiesKeepTheStoreAndEveryCopyRight) {
    DataStore store;
    Preferences expected;
    std::vector<std::pair<DataStore, Preferences>> copies;
    std::mt19937 steps(69);
    for (int step = 0; step < 3000; ++step) {
        const Preferences source = changedRecord(step % 5);
        const auto position =
            std::uniform_int_distribution<std::size_t>(0, Preferences::fieldCount - 1)(steps);
        switch (std::uniform_int_distribution<int>(0, 5)(steps)) {
            case 0:
                copies.emplace_back(store, expected);
                break;
            case 1:
                if (!copies.empty()) copies.erase(copies.begin());
                break;
            case 2:
            case 3:
                Preferences::assignField(position, store.preferences.ownField(position), source);
                Preferences::assignField(position, expected, source);
                break;
            case 4:
                store.preferences->speechVoice = source.speechVoice;
                store.preferences->paletteItemsImageSize = source.paletteItemsImageSize;
                expected.speechVoice = source.speechVoice;
                expected.paletteItemsImageSize = source.paletteItemsImageSize;
                break;
            case 5: {
                DataStore other;
                *other.preferences = source;
                store.preferences = other.preferences;
                expected = source;
                break;
            }
        }
        ASSERT_EQ(*std::as_const(store.preferences), expected) << "after step " << step;
        for (const auto& [copy, held] : copies)
            ASSERT_EQ(*copy.preferences, held) << "a copy changed at step " << step;
    }
}

}  // namespace
}  // namespace qivra
