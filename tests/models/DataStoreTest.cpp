#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "models/store/DataStore.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QIVRA_MODELS_FIXTURES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string failureOf(const std::string& text) {
    try {
        DataStore::decodeDocument(text);
    } catch (const DecodingError& error) {
        return error.what();
    }
    return "read succeeded";
}

TEST(DataStoreTest, NewStoreHasTheThirteenKeys) {
    const DataStore store;
    const Json written = Json::parse(store.encodeDocument());
    EXPECT_EQ(written.size(), 13u);
    for (const char* list : {"actions", "shortcuts", "launchers", "contexts", "menus", "palettes"})
        EXPECT_EQ(written.at(list), Json::array()) << list;
    for (const char* counter : {"nextActionID", "nextShortcutID", "nextLauncherID", "nextContextID",
                                "nextMenuID", "nextPaletteID"})
        EXPECT_EQ(written.at(counter), 1) << counter;
    EXPECT_EQ(written.at("preferences"), coding::encode(Preferences()));
    EXPECT_EQ(DataStore::decodeDocument(store.encodeDocument()), store);
}

TEST(DataStoreTest, FixtureWithEveryRecordKindSavesIdentically) {
    const std::string original = fixture("FullDataStore.json");
    const DataStore first = DataStore::decodeDocument(original);
    const std::string saved = first.encodeDocument();
    const DataStore second = DataStore::decodeDocument(saved);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.encodeDocument(), saved);
    // Nothing of the fixture is lost or added.
    EXPECT_EQ(Json::parse(saved), Json::parse(original));
    EXPECT_EQ(first.launchers.size(), 12u);
    EXPECT_TRUE(first.preferences.soundEnabled);  // version 1 keeps the sound settings
}

TEST(DataStoreTest, TopLevelKeysAreRequiredAndExtrasDropped) {
    const Json original = Json::parse(fixture("FullDataStore.json"));
    for (const char* key : {"palettes", "nextPaletteID", "preferences", "actions"}) {
        Json missing = original;
        missing.erase(key);
        EXPECT_EQ(failureOf(missing.dump()),
                  std::string(key) + ": No value associated with key \"" + key + "\".");
    }
    Json extra = original;
    extra["futureFeature"] = {{"x", 1}};
    const std::string saved = DataStore::decodeDocument(extra.dump()).encodeDocument();
    EXPECT_FALSE(Json::parse(saved).contains("futureFeature"));
    EXPECT_EQ(failureOf("[]"), "Expected to decode dictionary but found array instead.");
    EXPECT_NE(failureOf("{\"actions\":"), "read succeeded");
}

TEST(DataStoreTest, OutOfRangeEnumerationsFailTheWholeDocument) {
    const Json original = Json::parse(fixture("FullDataStore.json"));
    struct Case {
        Json::json_pointer at;
        Json value;
        const char* message;
    };
    for (const auto& [at, value, message] : std::initializer_list<Case>{
             {"/contexts/1/contextType"_json_pointer, 5,
              "contexts[1].contextType: Cannot initialize ContextType from invalid Int value 5"},
             {"/palettes/0/locationOrigin"_json_pointer, 4,
              "palettes[0].locationOrigin: Cannot initialize OriginType from invalid Int value 4"},
             {"/palettes/0/items/1/itemType"_json_pointer, 0,
              "palettes[0].items[1].itemType: Cannot initialize PaletteItemType from invalid Int "
              "value 0"},
             {"/launchers/3/trigger/date/_0/overdueAction"_json_pointer, 3,
              "launchers[3].trigger.date._0.overdueAction: Cannot initialize DateOverdueAction "
              "from invalid Int value 3"},
             {"/launchers/7/trigger/context/_0"_json_pointer, 2,
              "launchers[7].trigger.context._0: Cannot initialize ContextTriggerMode from invalid "
              "Int value 2"},
             {"/shortcuts/0/actions/0/resultParams/onFailure"_json_pointer, 7,
              "shortcuts[0].actions[0].resultParams.onFailure: Cannot initialize ResultAction from "
              "invalid Int value 7"},
             {"/nextMenuID"_json_pointer, 4294967296,
              "nextMenuID: Parsed JSON number <4294967296> does not fit in integer."},
         }) {
        Json changed = original;
        changed[at] = value;
        EXPECT_EQ(failureOf(changed.dump()), message);
    }
}

TEST(DataStoreTest, CountersHandOutAndRefuseToWrap) {
    DataStore store;
    EXPECT_EQ(store.nextShortcut(), EntityID(1));
    EXPECT_EQ(store.nextShortcutID, 2u);
    EXPECT_EQ(store.nextShortcut(), EntityID(2));

    // A counter lagging behind its records skips the identifiers they carry.
    store.actions.push_back({5, "five", "PauseShortcut", {}, std::nullopt});
    store.actions.push_back({6, "six", "PauseShortcut", {}, std::nullopt});
    store.actions.push_back({9, "nine", "PauseShortcut", {}, std::nullopt});
    store.nextActionID = 5;
    EXPECT_EQ(store.nextAction(), EntityID(7));
    EXPECT_EQ(store.nextAction(), EntityID(8));
    EXPECT_EQ(store.nextAction(), EntityID(10));
    EXPECT_EQ(store.nextActionID, 11u);

    // A taken identifier near the end leaves one fewer to hand out.
    store.launchers.push_back({4294967294u, HotkeyTrigger{}, std::nullopt});
    store.nextLauncherID = 4294967293u;
    EXPECT_EQ(store.nextLauncher(), EntityID(4294967293u));
    EXPECT_THROW(store.nextLauncher(), IdentifierExhausted);

    store.nextPaletteID = std::numeric_limits<std::uint32_t>::max() - 1;
    EXPECT_EQ(store.nextPalette(), EntityID(4294967294u));
    EXPECT_THROW(store.nextPalette(), IdentifierExhausted);
    EXPECT_EQ(store.nextPaletteID, std::numeric_limits<std::uint32_t>::max());
}

TEST(DataStoreTest, LookupsTakeTheFirstMatch) {
    DataStore store;
    Shortcut first;
    first.id = 3;
    first.name = "first";
    Shortcut second = first;
    second.name = "second";
    store.shortcuts = {first, second};
    EXPECT_EQ(store.shortcut(3)->name, "first");
    EXPECT_FALSE(store.shortcut(4));
    EXPECT_FALSE(store.palette(1));
}

TEST(DataStoreTest, EmptinessTests) {
    DataStore store;
    store.preferences.speechRate = 99;
    EXPECT_TRUE(store.isEffectivelyEmpty());
    store.contexts.push_back({});
    EXPECT_FALSE(store.isEffectivelyEmpty());
    EXPECT_FALSE(store.hasShortcutsOrActions());
    store.actions.push_back({});
    EXPECT_TRUE(store.hasShortcutsOrActions());
}

TEST(DataStoreTest, NonFiniteParametersFailToEncode) {
    DataStore store;
    store.actions.push_back(
        {1, "bad", "PauseShortcut", {{"duration", std::nan("")}}, std::nullopt});
    EXPECT_THROW(store.encodeDocument(), EncodingError);
}

}  // namespace
}  // namespace qivra
