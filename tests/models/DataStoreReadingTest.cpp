#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "models/store/DataStoreReading.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

// The fixture as this program writes it.
std::string storedFixture() {
    return DataStore::decodeDocument(testing::modelsFixture("FullDataStore.json")).encodeDocument();
}

// A launcher as a newer version may write it: a trigger kind this one lacks.
const Json newerLauncher = Json::parse(R"({"id": {"rawValue": 40},
    "trigger": {"gesture": {"_0": {"fingers": 3, "swipe": "up"}}}})");

template <class Record>
bool beginsWithRecords(const RecordTable<Record>& whole, const RecordTable<Record>& part) {
    if (part.size() > whole.size()) return false;
    for (std::size_t i = 0; i < part.size(); ++i)
        if (!(part[i] == whole[i])) return false;
    return true;
}

TEST(DataStoreReadingTest, AnUnknownLauncherKindSurvivesALoadAndASaveByteForByte) {
    Json document = Json::parse(storedFixture());
    auto& launchers = document["launchers"];
    launchers.insert(launchers.begin() + 2, newerLauncher);
    const std::string text = document.dump(2);

    const DataStoreReading read = readDataStore(text);
    EXPECT_TRUE(read.setAside.empty());
    EXPECT_EQ(read.store.launchers.size(), 12u) << "every other launcher loads";
    ASSERT_EQ(read.store.launchers.unread().size(), 1u);
    EXPECT_EQ(read.store.launchers.unread()[0].position, 2u);
    EXPECT_EQ(read.store.encodeDocument(), text) << "saving writes the same bytes";
    // A new launcher never takes the unread one's identifier.
    DataStore edited = read.store;
    edited.nextLauncherID = 40;
    EXPECT_EQ(edited.nextLauncher(), EntityID(41));
    // Every way of reading the store agrees.
    EXPECT_EQ(DataStore::decodeDocument(text), read.store);
    EXPECT_EQ(coding::decodeValue<DataStore>(Json::parse(text)), read.store);
}

TEST(DataStoreReadingTest, AnUnreadRecordIsWrittenAsItWasSpacedWhereverItMoves) {
    const std::string stored = storedFixture();
    // After the first launcher, spaced by hand.
    const std::string handWritten = R"({ "trigger":{"gesture" : {"_0":{}}},"id":{"rawValue":41} })";
    const auto second = stored.find("\n    {", stored.find("\"launchers\": ["));
    const std::string text =
        stored.substr(0, second) + "\n    " + handWritten + "," + stored.substr(second);

    DataStore store = readDataStore(text).store;
    ASSERT_EQ(store.launchers.unread().size(), 1u);
    store.launchers.erase(store.launchers.begin());
    store.launchers.erase(store.launchers.begin());
    const std::string saved = store.encodeDocument();
    EXPECT_NE(saved.find("\n    " + handWritten + ",\n"), std::string::npos) << saved;
    const DataStore again = readDataStore(saved).store;
    ASSERT_EQ(again.launchers.unread().size(), 1u);
    EXPECT_EQ(again.launchers.unread()[0].position, 0u) << "it keeps its place among the rest";
    EXPECT_EQ(again.launchers.size(), 10u);

    // A list emptied by the user still writes it.
    store.launchers.clear();
    EXPECT_EQ(Json::parse(store.encodeDocument())["launchers"],
              Json::array({Json::parse(handWritten)}));
}

// Cut anywhere, the file gives every record before the cut and sets aside
// the rest; cut inside a launcher, the launchers before it and every list
// written before the launchers load whole.
TEST(DataStoreReadingTest, AFileCutShortKeepsEveryRecordBeforeTheCut) {
    const std::string text = storedFixture();
    const DataStore whole = DataStore::decodeDocument(text);
    const auto fifthLauncher = text.find("\"rawValue\": 5", text.find("\"launchers\": ["));
    ASSERT_NE(fifthLauncher, std::string::npos);

    const DataStoreReading cut = readDataStore(text.substr(0, fifthLauncher));
    EXPECT_EQ(cut.store.actions, whole.actions);
    EXPECT_EQ(cut.store.contexts, whole.contexts);
    EXPECT_EQ(cut.store.launchers.size(), 4u);
    EXPECT_TRUE(beginsWithRecords(whole.launchers, cut.store.launchers));
    EXPECT_TRUE(cut.store.shortcuts.empty());
    ASSERT_EQ(cut.setAside.size(), 1u);
    const auto line = std::count(text.begin(), text.begin() + fifthLauncher, '\n') + 1;
    EXPECT_EQ(cut.setAside[0].what, "the file from line " + std::to_string(line) + " on");

    for (std::size_t length = 1; length < text.size(); length += 97) {
        const DataStoreReading part = readDataStore(text.substr(0, length));
        EXPECT_FALSE(part.setAside.empty()) << length;
        EXPECT_TRUE(beginsWithRecords(whole.actions, part.store.actions)) << length;
        EXPECT_TRUE(beginsWithRecords(whole.contexts, part.store.contexts)) << length;
        EXPECT_TRUE(beginsWithRecords(whole.launchers, part.store.launchers)) << length;
        EXPECT_TRUE(beginsWithRecords(whole.menus, part.store.menus)) << length;
        EXPECT_TRUE(beginsWithRecords(whole.palettes, part.store.palettes)) << length;
        EXPECT_TRUE(beginsWithRecords(whole.shortcuts, part.store.shortcuts)) << length;
        EXPECT_EQ(unreadCount(part.store), 0u) << length;
    }
}

TEST(DataStoreReadingTest, AMemberThatDoesNotReadIsSetAsideAlone) {
    const Json stored = Json::parse(storedFixture());
    const DataStore whole = coding::decodeValue<DataStore>(stored);
    struct Case {
        const char* change;
        std::function<void(Json&)> apply;
        std::vector<std::string> setAside;
    };
    for (const auto& step : std::initializer_list<Case>{
             {"settings of another kind",
              [](Json& document) { document["preferences"] = 5; },
              {"the settings"}},
             {"a list that is not one",
              [](Json& document) {
                  document["menus"] = {{"a", 1}};
              },
              {"the menus"}},
             {"a counter out of range",
              [](Json& document) { document["nextShortcutID"] = -1; },
              {"the numbering of new records (nextShortcutID)"}},
             {"a part of a newer version",
              [](Json& document) { document["folders"] = Json::array(); },
              {"the unknown part \u201Cfolders\u201D"}},
             {"a part missing", [](Json& document) { document.erase("palettes"); }, {}},
         }) {
        Json document = stored;
        step.apply(document);
        const DataStoreReading read = readDataStore(document.dump(2));
        std::vector<std::string> parts;
        for (const auto& part : read.setAside) {
            parts.push_back(part.what);
            EXPECT_FALSE(part.reason.empty()) << step.change;
        }
        EXPECT_EQ(parts, step.setAside) << step.change;
        EXPECT_EQ(read.store.shortcuts, whole.shortcuts) << step.change;
        EXPECT_EQ(read.store.launchers, whole.launchers) << step.change;
    }
    EXPECT_EQ(readDataStore("[]").setAside.at(0).what, "the whole file");
    EXPECT_EQ(readDataStore("\v{}").setAside.at(0).what, "the file from line 1 on");
    // As in a tree, the last of two equal keys counts.
    const std::string twice = "{\"preferences\": 5, " + stored.dump().substr(1);
    EXPECT_TRUE(readDataStore(twice).setAside.empty());
    EXPECT_EQ(readDataStore(twice).store, whole);
}

}  // namespace
}  // namespace qivra
