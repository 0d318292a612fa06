#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "models/store/DataStore.h"
#include "models/store/DataStoreReading.h"
#include "models/store/RecordLookup.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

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

// The engine leaves its hotkeys as they are after an edit that keeps every
// table's blocks: no edit of a record, in any table, may keep them.
TEST(DataStoreTest, OnlyEditsOfNoRecordShareTheRecords) {
    const DataStore original =
        DataStore::decodeDocument(testing::modelsFixture("FullDataStore.json"));
    struct Case {
        const char* edit;
        std::function<void(DataStore&)> change;
        bool shared;
    };
    for (const auto& step : std::initializer_list<Case>{
             {"nothing", [](DataStore&) {}, true},
             {"a setting", [](DataStore& store) { store.preferences->soundEnabled = false; }, true},
             {"a counter", [](DataStore& store) { store.nextShortcut(); }, true},
             {"a command renamed", [](DataStore& store) { store.actions[0].name += "!"; }, false},
             {"a shortcut switched off",
              [](DataStore& store) { store.shortcuts.back().isActive = false; }, false},
             {"a launcher removed",
              [](DataStore& store) { store.launchers.erase(store.launchers.begin()); }, false},
             {"a context appended",
              [](DataStore& store) {
                  store.contexts.push_back({store.nextContext(), "New"});
              },
              false},
             {"a menu renamed", [](DataStore& store) { store.menus[1].name += "!"; }, false},
             {"a palette emptied", [](DataStore& store) { store.palettes[0].items.clear(); },
              false},
             {"a menu reached for change, left as it was",
              [](DataStore& store) { static_cast<void>(store.menus[0]); }, false},
         }) {
        DataStore edited = original;
        step.change(edited);
        EXPECT_EQ(sharesRecords(original, edited), step.shared) << step.edit;
        EXPECT_EQ(sharesRecords(edited, original), step.shared) << step.edit;
    }
}

TEST(DataStoreTest, FixtureWithEveryRecordKindSavesIdentically) {
    const std::string original = testing::modelsFixture("FullDataStore.json");
    const DataStore first = DataStore::decodeDocument(original);
    const std::string saved = first.encodeDocument();
    const DataStore second = DataStore::decodeDocument(saved);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.encodeDocument(), saved);
    // Nothing of the fixture is lost or added.
    EXPECT_EQ(Json::parse(saved), Json::parse(original));
    EXPECT_EQ(first.launchers.size(), 12u);
    EXPECT_TRUE(first.preferences->soundEnabled);  // version 1 keeps the sound settings
}

TEST(DataStoreTest, TopLevelKeysAreRequiredAndExtrasDropped) {
    const Json original = Json::parse(testing::modelsFixture("FullDataStore.json"));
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

// A record that does not read stays unread in its place; the others read.
// Only a value outside the lists (a counter) fails the whole document.
TEST(DataStoreTest, OutOfRangeEnumerationsLeaveTheirRecordUnread) {
    const Json original = Json::parse(testing::modelsFixture("FullDataStore.json"));
    const DataStore whole = DataStore::decodeDocument(original.dump());
    struct Case {
        Json::json_pointer at;
        Json value;
        const char* list;
        std::size_t position;
        const char* reason;
    };
    for (const auto& [at, value, list, position, reason] : std::initializer_list<Case>{
             {"/contexts/1/contextType"_json_pointer, 5, "contexts", 1,
              "contextType: Cannot initialize ContextType from invalid Int value 5"},
             {"/palettes/0/locationOrigin"_json_pointer, 4, "palettes", 0,
              "locationOrigin: Cannot initialize OriginType from invalid Int value 4"},
             {"/palettes/0/items/1/itemType"_json_pointer, 0, "palettes", 0,
              "items[1].itemType: Cannot initialize PaletteItemType from invalid Int value 0"},
             {"/launchers/3/trigger/date/_0/overdueAction"_json_pointer, 3, "launchers", 3,
              "trigger.date._0.overdueAction: Cannot initialize DateOverdueAction from invalid "
              "Int value 3"},
             {"/launchers/7/trigger/context/_0"_json_pointer, 2, "launchers", 7,
              "trigger.context._0: Cannot initialize ContextTriggerMode from invalid Int value 2"},
             {"/shortcuts/0/actions/0/resultParams/onFailure"_json_pointer, 7, "shortcuts", 0,
              "actions[0].resultParams.onFailure: Cannot initialize ResultAction from invalid "
              "Int value 7"},
         }) {
        Json changed = original;
        changed[at] = value;
        const DataStore store = DataStore::decodeDocument(changed.dump());
        EXPECT_EQ(store, coding::decodeValue<DataStore>(changed)) << "the tree reads the same";
        EXPECT_EQ(unreadCount(store), 1u) << list;
        // (A lambda cannot capture a structured binding before clang 16.)
        visitFields(store, [&, list = list, position = position, reason = reason](
                               std::string_view key, const auto& field) {
            if constexpr (requires { field.unread(); }) {
                if (key != list) return;
                ASSERT_EQ(field.unread().size(), 1u);
                EXPECT_EQ(field.unread()[0].position, position);
                EXPECT_EQ(field.unread()[0].reason, reason);
                EXPECT_EQ(field.unread()[0].value,
                          changed[Json::json_pointer("/" + std::string(key))][position]);
                EXPECT_EQ(field.size() + 1, Json(original[std::string(key)]).size());
            }
        });
        EXPECT_EQ(store.actions.size() + store.shortcuts.size() + store.launchers.size() +
                      store.contexts.size() + store.menus.size() + store.palettes.size() + 1,
                  whole.actions.size() + whole.shortcuts.size() + whole.launchers.size() +
                      whole.contexts.size() + whole.menus.size() + whole.palettes.size());
        EXPECT_EQ(Json::parse(store.encodeDocument()), changed) << "written back in place";
    }
    Json counter = original;
    counter["nextMenuID"] = 4294967296;
    EXPECT_EQ(failureOf(counter.dump()),
              "nextMenuID: Parsed JSON number <4294967296> does not fit in integer.");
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

TEST(DataStoreTest, NameSearchFindsTheFirstNameHoldingTheTextInAnyCase) {
    std::vector<Shortcut> shortcuts(3);
    shortcuts[0].id = 1;
    shortcuts[0].name = "Open Mail";
    shortcuts[1].id = 2;
    shortcuts[1].name = "STRASSE sweep";
    shortcuts[2].id = 3;
    shortcuts[2].name = "mail merge";
    const struct {
        const char* text;
        std::uint32_t found;  // 0: none
    } cases[] = {{"MAIL", 1}, {"merge", 3}, {"stra\u00DFe", 2}, {"", 1}, {"Mails", 0}};
    for (const auto& c : cases) {
        const auto* found = store::firstNameContaining(shortcuts, c.text);
        if (c.found == 0)
            EXPECT_EQ(found, nullptr) << c.text;
        else
            EXPECT_EQ(found ? found->id : EntityID(0), EntityID(c.found)) << c.text;
    }
}

TEST(DataStoreTest, EmptinessTests) {
    DataStore store;
    store.preferences->speechRate = 99;
    EXPECT_TRUE(store.isEffectivelyEmpty());
    store.contexts.push_back({});
    EXPECT_FALSE(store.isEffectivelyEmpty());
    EXPECT_FALSE(store.hasShortcutsOrActions());
    store.actions.push_back({});
    EXPECT_TRUE(store.hasShortcutsOrActions());
}

// The stored text is written straight from the records; it must stay the
// bytes nlohmann prints for the same document built as a tree.
TEST(DataStoreTest, StoredTextIsTheTreeDumpByteForByte) {
    DataStore store = DataStore::decodeDocument(testing::modelsFixture("FullDataStore.json"));
    const std::string awkward = std::string("quote \" backslash \\ slash / tab \t line \n cr \r ") +
                                "bell \x07 nul " + std::string(1, '\0') + " del \x7f " +
                                "Ελληνικά κείμενα ✓ 😀 e\xcc\x81";
    AnyCodable::Dictionary nested{{"", nullptr},
                                  {"Ω key", AnyCodable::Array{}},
                                  {"empty", AnyCodable::Dictionary{}},
                                  {"a\"b", 1.5}};
    store.actions.push_back(
        {store.nextAction(),
         awkward,
         "KeyboardShortcut",
         {{"text", awkward},
          {"doubles", AnyCodable::Array{0.1, 1e300, -0.0, 5e-324, 12.0, -2.5e-7, 1.0 / 3}},
          {"ints", AnyCodable::Array{std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), 0, -1}},
          {"bytes", Bytes{0, 1, 2, 250, 255}},
          {"nested", AnyCodable::Array{nested, AnyCodable::Array{true, false, nullptr}}},
          {"Zuerst", "Z sorts before a"},
          {"ä", "sorts after every ASCII key"}},
         "{{1, 2}, {3, 4}}"});
    Shortcut shortcut;
    shortcut.id = store.nextShortcut();
    shortcut.name = awkward;
    shortcut.iconData = Bytes{1, 2, 3};
    shortcut.repeatPause = 0.1f;
    shortcut.actions = {{store.actions.back().id, true, RunParams{-3, 1e-3f},
                         ResultParams{ResultAction::stop, ResultAction::continueNext, 2.75f}}};
    shortcut.creatorNote.setText(ShortcutCreatorNote::Text::purpose, "Για δοκιμή\n");
    store.shortcuts.push_back(shortcut);
    HotkeyTrigger hotkey{.keycode = 38, .modifiers = std::numeric_limits<std::uint64_t>::max()};
    hotkey.sequenceStrokes = {{39, 1}, {40, 2}};
    store.launchers.push_back({store.nextLauncher(), hotkey, std::nullopt});

    EXPECT_EQ(store.encodeDocument(), coding::encode(store).dump(2));
}

TEST(DataStoreTest, TextThatIsNotUtf8FailsToEncodeAsBefore) {
    DataStore store;
    store.actions.push_back({1, "bad \xff byte", "PauseShortcut", {}, std::nullopt});
    std::string treeFailure;
    try {
        coding::encode(store).dump(2);
    } catch (const Json::exception& error) {
        treeFailure = error.what();
    }
    ASSERT_FALSE(treeFailure.empty());
    try {
        store.encodeDocument();
        ADD_FAILURE() << "encoded";
    } catch (const EncodingError& error) {
        EXPECT_EQ(std::string(error.what()), "The data store cannot be written: " + treeFailure);
    }
}

TEST(DataStoreTest, NonFiniteParametersFailToEncode) {
    DataStore store;
    store.actions.push_back(
        {1, "bad", "PauseShortcut", {{"duration", std::nan("")}}, std::nullopt});
    EXPECT_THROW(store.encodeDocument(), EncodingError);
}

}  // namespace
}  // namespace qivra
