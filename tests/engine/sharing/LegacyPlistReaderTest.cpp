#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "engine/sharing/LegacyPlistReader.h"
#include "tests/engine/sharing/SharingTestSupport.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using testing::fileText;
using testing::fixtureFolder;
using testing::writeText;
using Record = legacy::Record;

class TemporaryFolder {
public:
    TemporaryFolder() {
        path_ = fs::temp_directory_path() /
                ("qivra-legacy-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TemporaryFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

PlainValue number(std::int64_t value) {
    return {value};
}
PlainValue real(double value) {
    return {value};
}
PlainValue text(std::string value) {
    return {std::move(value)};
}

TEST(LegacyPlistReaderTest, FullFolderInBothEncodings) {
    const LegacyPlistReader reader;
    const auto xml = reader.loadDataStoreWithDetail(fixtureFolder("xml") / "full");
    const auto binary = reader.loadDataStoreWithDetail(fixtureFolder("binary") / "full");
    EXPECT_EQ(xml.store, binary.store);
    EXPECT_EQ(xml.skipped, binary.skipped);
    EXPECT_EQ(xml.store.encodeDocument(), binary.store.encodeDocument());

    EXPECT_EQ(xml.fullSummary(),
              "3 shortcuts, 5 actions, 1 trigger, 1 context, 1 menu, 1 palette; 5 items skipped");
    const std::vector<LegacySkippedItem> skipped{
        {"action", "No identifier", "Could not parse action", std::nullopt},
        {"launcher", "Bad date", "Unsupported or invalid launcher trigger", 2},
        {"launcher", "Bad date", "Could not parse launcher", 2},
        {"context", "Editor",
         "The application is named only by a macOS file reference, which names nothing on Linux: "
         "choose the application again",
         1},
        {"menu item", "Built-in item", "Built-in menu items are not imported", std::nullopt},
    };
    EXPECT_EQ(xml.skipped, skipped);

    const DataStore& store = xml.store;
    EXPECT_EQ(store.nextActionID, 10u);
    EXPECT_EQ(store.nextShortcutID, 4u);
    EXPECT_EQ(store.nextLauncherID, 3u);

    // Earlier parameter names are copied; the current name wins; paths trimmed.
    const ActionData& open = store.actions[0].data;
    EXPECT_EQ(open.at("applicationPath"), AnyCodable("/usr/bin/env"));
    EXPECT_EQ(open.at("AppPath"), AnyCodable(" /usr/bin/env\n"));
    EXPECT_EQ(open.at("actionType"), AnyCodable(1));
    EXPECT_EQ(store.actions[1].data.at("text"), AnyCodable("kept"));
    EXPECT_EQ(store.actions[2].data.at("commandText"), AnyCodable("ls"));
    EXPECT_EQ(store.actions[3].id, EntityID(4));  // stored as the real 4.0
    EXPECT_EQ(store.actions[3].data.at("url"), AnyCodable("/tmp"));
    EXPECT_EQ(store.actions[3].data.at("Path"), AnyCodable("/tmp"));
    EXPECT_EQ(store.actions[4], (Action{5, "Untitled", "TNAction", {}, std::nullopt}));

    const Shortcut& morning = store.shortcuts[0];
    EXPECT_EQ(morning.repeatCount, 0);
    ASSERT_EQ(morning.actions.size(), 2u);  // the reference without an id is left out
    EXPECT_EQ(morning.actions[0].resultParams,
              (ResultParams{ResultAction::continueNext, ResultAction::stop, 0}));
    EXPECT_FALSE(morning.actions[1].isActive);
    EXPECT_EQ(morning.actions[1].runParams, (RunParams{0, 0}));
    EXPECT_EQ(morning.contexts, (std::vector<ContextReference>{{1, false}}));
    EXPECT_EQ(store.shortcuts[1].repeatCount, 5);
    EXPECT_FLOAT_EQ(store.shortcuts[1].repeatPause, 1.5f);
    EXPECT_EQ(store.shortcuts[2].repeatCount, 1);

    const auto& hotkey = std::get<HotkeyTrigger>(store.launchers[0].trigger);
    EXPECT_EQ(hotkey.keycode, 12);
    EXPECT_EQ(hotkey.modifiers, 0x100000u);  // bits 8-15 dropped
    EXPECT_FALSE(hotkey.secondKeycode);
    EXPECT_TRUE(hotkey.repeatEnabled);
    EXPECT_FLOAT_EQ(hotkey.sequenceTimeout, 0.5f);

    EXPECT_FALSE(store.contexts[0].applicationPath);
    EXPECT_EQ(store.contexts[0].rules.size(), 1u);
    EXPECT_EQ(store.menus[0].items,
              (std::vector<MenuItem>{
                  {MenuItemType::separator, true, MenuItemParams::labeledSeparator("Tools")},
                  {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(1)}}));
    EXPECT_EQ(store.palettes[0].locationOrigin, OriginType::topLeft);
    EXPECT_EQ(store.palettes[0].itemsType, PaletteItemLayoutType::imageOnly);
    EXPECT_FALSE(store.preferences->reportEachItem);
    EXPECT_EQ(store.preferences->daysSaveReport, 3);
    EXPECT_TRUE(store.preferences->menuNameInBar);
}

TEST(LegacyPlistReaderTest, FolderChoiceAndCounts) {
    TemporaryFolder home;
    const LegacyFolders folders{home.path() / "data" / "Qivra", home.path() / "config" / "Tarnik"};
    const LegacyPlistReader reader(folders);
    EXPECT_FALSE(reader.resolveLegacyDirectory());
    EXPECT_FALSE(reader.hasLegacyData());
    EXPECT_FALSE(reader.legacyDataModificationDate());
    const auto none = reader.loadDataStoreWithDetail();
    EXPECT_EQ(none.store, DataStore());
    EXPECT_EQ(none.fullSummary(), "No shortcuts found");

    fs::create_directories(folders.legacyDataDirectory);
    fs::copy(fixtureFolder("binary") / "full", folders.legacyDataDirectory,
             fs::copy_options::recursive);
    EXPECT_EQ(reader.resolveLegacyDirectory(), folders.legacyDataDirectory);
    EXPECT_EQ(reader.legacyItemCount(folders.legacyDataDirectory), 3 + 6);
    EXPECT_TRUE(reader.hasLegacyData());

    // An empty folder 1 wins over a full folder 2.
    fs::create_directories(folders.qivraDataDirectory);
    EXPECT_EQ(reader.resolveLegacyDirectory(), folders.qivraDataDirectory);
    EXPECT_FALSE(reader.hasLegacyData());
    EXPECT_TRUE(reader.loadDataStoreWithDetail().store.isEffectivelyEmpty());

    fs::copy(fixtureFolder("xml") / "actions-only", folders.qivraDataDirectory,
             fs::copy_options::recursive);
    const auto detail = reader.loadDataStoreWithDetail();
    EXPECT_EQ(detail.store.actions.size(), 3u);
    EXPECT_EQ(detail.store.nextActionID, 57u);
    for (auto counter :
         {detail.store.nextShortcutID, detail.store.nextLauncherID, detail.store.nextContextID,
          detail.store.nextMenuID, detail.store.nextPaletteID})
        EXPECT_EQ(counter, 1u);
    EXPECT_EQ(reader.legacyItemCount(folders.qivraDataDirectory), 3);
    // Nothing is cached and nothing written.
    EXPECT_EQ(reader.loadDataStoreWithDetail().store, detail.store);

    // The modification date is the newest of the six record files only.
    const auto actions = folders.qivraDataDirectory / "Actions.plist";
    const auto preferences = folders.qivraDataDirectory / "Preferences.plist";
    writeText(preferences, fileText(fixtureFolder("xml") / "full/Preferences.plist"));
    fs::last_write_time(actions, fs::file_time_type::clock::now() - std::chrono::hours(2));
    fs::last_write_time(preferences, fs::file_time_type::clock::now());
    const auto date = reader.legacyDataModificationDate();
    ASSERT_TRUE(date);
    EXPECT_LT(*date, std::chrono::system_clock::now() - std::chrono::hours(1));
}

TEST(LegacyPlistReaderTest, FileLevelFaultsCountAsAbsent) {
    TemporaryFolder folder;
    const auto plist = [](const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
    };
    writeText(folder.path() / "Actions.plist",
              plist("<dict><key>nextID</key><string>9</string><key>actionsarray</key><array>"
                    "<dict><key>actionID</key><integer>4</integer></dict>"
                    "<dict><key>actionname</key><string>x</string></dict>"
                    "<dict><key>actionID</key><integer>2</integer></dict>"
                    "</array></dict>"));
    writeText(folder.path() / "Shortcuts.plist",
              plist("<dict><key>shortcutsarray</key><array><dict><key>cutID</key><integer>1"
                    "</integer></dict><string>stray</string></array></dict>"));
    writeText(folder.path() / "Launchers.plist", plist("<array/>"));
    writeText(folder.path() / "Menus.plist", "not a property list");
    const LegacyPlistReader reader;
    const auto detail = reader.loadDataStoreWithDetail(folder.path());
    // "nextID" as text gives 1, but never below an identifier in use.
    EXPECT_EQ(detail.store.nextActionID, 5u);
    EXPECT_EQ(detail.store.actions.size(), 2u);
    EXPECT_TRUE(detail.store.shortcuts.empty());
    EXPECT_EQ(reader.legacyItemCount(folder.path()), 3);
    EXPECT_EQ(
        detail.skipped,
        (std::vector<LegacySkippedItem>{{"action", "x", "Could not parse action", std::nullopt}}));
}

TEST(LegacyPlistReaderTest, CounterIsCappedAtTheLastIdentifier) {
    TemporaryFolder folder;
    writeText(folder.path() / "Menus.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>nextID</key><integer>3"
              "</integer><key>menusarray</key><array><dict><key>menuID</key><integer>4294967295"
              "</integer></dict></array></dict></plist>");
    const auto store = LegacyPlistReader().loadDataStore(folder.path());
    ASSERT_EQ(store.menus.size(), 1u);
    EXPECT_EQ(store.nextMenuID, 4294967295u);
}

TEST(LegacyPlistReaderTest, NumbersConvertOnlyWhenTheyFit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        PlainValue value;
        std::optional<std::uint32_t> identifier;
        std::optional<std::int64_t> integer;
    };
    const std::vector<Case> cases{
        {number(12), 12, 12},
        {real(12.0), 12, 12},
        {real(12.5), std::nullopt, 12},
        {number(-1), std::nullopt, -1},
        {number(4294967295), 4294967295u, 4294967295},
        {number(4294967296), std::nullopt, 4294967296},
        {real(1e300), std::nullopt, std::nullopt},
        {real(-1e300), std::nullopt, std::nullopt},
        {real(nan), std::nullopt, std::nullopt},
        {real(infinity), std::nullopt, std::nullopt},
        {PlainValue{true}, 1u, 1},
        {text("12"), std::nullopt, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(legacy::identifierValue(cases[i].value), cases[i].identifier) << i;
        EXPECT_EQ(legacy::integerValue(cases[i].value), cases[i].integer) << i;
    }

    // Through the converters: never a crash, never a wrapped identifier.
    for (const auto& value : {real(1e300), real(nan), number(-1), real(12.5)}) {
        EXPECT_FALSE(LegacyPlistReader::parseAction({{"actionID", value}}, nullptr));
        const auto shortcut = LegacyPlistReader::parseShortcut(
            {{"cutID", number(1)},
             {"cutrunparams",
              PlainValue{Record{{"runrepeatnum", value}, {"runrepeatpause", value}}}}});
        ASSERT_TRUE(shortcut);
    }
    // A parameter JSON cannot hold becomes null, so the store stays writable.
    const auto action = LegacyPlistReader::parseAction(
        {{"actionID", number(1)}, {"actiondata", PlainValue{Record{{"x", real(nan)}}}}}, nullptr);
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->data.at("x").isNull());
    DataStore store;
    store.actions.push_back(*action);
    EXPECT_NO_THROW(store.encodeDocument());
}

TEST(LegacyPlistReaderTest, ShortcutAndReferenceTables) {
    for (const auto& [stored, expected] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {-1, 0}, {0, 1}, {1, 1}, {5, 5}, {-7, 1}}) {
        const auto shortcut = LegacyPlistReader::parseShortcut(
            {{"cutID", number(1)},
             {"cutrunparams", PlainValue{Record{{"runrepeatnum", number(stored)}}}}});
        EXPECT_EQ(shortcut->repeatCount, expected) << stored;
    }
    EXPECT_EQ(LegacyPlistReader::parseShortcut({{"cutID", number(1)}})->repeatCount, 1);
    EXPECT_FALSE(LegacyPlistReader::parseShortcut({{"cutname", text("x")}}));

    struct Result {
        std::optional<std::int64_t> success, failure;
        ResultAction onSuccess, onFailure;
    };
    for (const auto& row : std::vector<Result>{
             {9, -2, ResultAction::continueNext, ResultAction::stop},
             {std::nullopt, std::nullopt, ResultAction::continueNext, ResultAction::stop},
             {6, 0, ResultAction::askUser, ResultAction::continueNext},
             {-1, 7, ResultAction::continueNext, ResultAction::stop},
         }) {
        Record params;
        if (row.success) params["resultsuccess"] = number(*row.success);
        if (row.failure) params["resultfailing"] = number(*row.failure);
        const auto result = LegacyPlistReader::parseResultParams(params);
        EXPECT_EQ(result.onSuccess, row.onSuccess);
        EXPECT_EQ(result.onFailure, row.onFailure);
    }
    EXPECT_EQ(LegacyPlistReader::parseRunParams({{"runrepeatnum", number(0)}}).repeatCount, 0);
}

TEST(LegacyPlistReaderTest, LauncherTable) {
    const auto launcher = [](std::int64_t type, Record params) {
        LegacyMigrationCollector collector;
        auto parsed =
            LegacyPlistReader::parseLauncher({{"launcherID", number(7)},
                                              {"launchertype", number(type)},
                                              {"launcherparams", PlainValue{std::move(params)}}},
                                             &collector);
        return std::pair(parsed, collector.skipped.size());
    };
    const auto [date, dateSkips] = launcher(1, {{"launcherdatetype", number(3)}});
    EXPECT_FALSE(date);
    EXPECT_EQ(dateSkips, 1u);
    EXPECT_EQ(launcher(4, {}).first->trigger, TriggerType(ContextTriggerMode::specific));
    EXPECT_FALSE(launcher(8, {}).first);
    // A negative key code names no key: the trigger is refused.
    EXPECT_FALSE(launcher(0, {{"launcherkeycode", number(-1)}}).first);
    EXPECT_FALSE(
        launcher(0, {{"launcherkeycode", number(12)}, {"launcherkeysecondcode", number(-5)}})
            .first);
    const auto second = launcher(
        0, {{"launcherkeycode", number(12)}, {"launcherkeysecondcode", number(0x40000 | 3)}});
    const auto& hotkey = std::get<HotkeyTrigger>(second.first->trigger);
    EXPECT_EQ(hotkey.secondKeycode, 3);
    EXPECT_EQ(hotkey.secondModifiers, 0x40000u);
    EXPECT_FALSE(hotkey.holdDuration);

    const auto app = launcher(2, {{"launcherapplicationapp", text(" /nowhere/App \n")},
                                  {"launcherapplicationfsref", PlainValue{Bytes(80, 1)}}});
    EXPECT_EQ(std::get<AppTrigger>(app.first->trigger).applicationPath, "/nowhere/App");
    EXPECT_EQ(std::get<AppTrigger>(launcher(2, {}).first->trigger).applicationPath, "");
    EXPECT_FALSE(LegacyPlistReader::parseLauncher({{"launcherID", number(1)}}, nullptr));
}

TEST(LegacyPlistReaderTest, ContextMenuAndPaletteTables) {
    EXPECT_FALSE(LegacyPlistReader::parseContext(
        {{"contextID", number(1)}, {"contexttype", number(5)}}, nullptr));
    LegacyMigrationCollector collector;
    const auto blankPath = LegacyPlistReader::parseContext(
        {{"contextID", number(1)},
         {"contextparams",
          PlainValue{Record{{"contextactivatedapplication", text("  ")},
                            {"contextactivatedapplicationfsref", PlainValue{Bytes(80, 0)}}}}}},
        &collector);
    ASSERT_TRUE(blankPath);
    EXPECT_EQ(blankPath->applicationPath, "  ");  // kept as given; not empty text, so no item
    EXPECT_TRUE(collector.skipped.empty());

    for (const auto& [type, kept] : std::vector<std::pair<std::int64_t, bool>>{
             {0, true}, {3, false}, {4, false}, {5, false}}) {
        const auto item = LegacyPlistReader::parseMenuItem(
            {{"menuitemtype", number(type)}, {"menuitemparams", PlainValue{Record{}}}}, nullptr);
        EXPECT_EQ(item.has_value(), kept) << type;
    }
    const auto submenu = LegacyPlistReader::parseMenuItem(
        {{"menuitemtype", number(3)},
         {"menuitemparams", PlainValue{Record{{"menuitemmenuID", number(9)}}}}},
        nullptr);
    EXPECT_EQ(submenu->params, MenuItemParams::submenuRef(9));

    const auto palette = LegacyPlistReader::parsePalette(
        {{"paletteID", number(2)},
         {"palettelocationorigin", number(2)},
         {"paletteitemstype", number(-1)},
         {"paletteitems",
          PlainValue{PlainValue::Array{
              PlainValue{Record{{"paletteitemtype", number(3)}}},
              PlainValue{Record{{"paletteitemparams",
                                 PlainValue{Record{{"paletteitemshortcutID", number(4)}}}}}}}}}});
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->locationOrigin, OriginType::bottomRight);
    EXPECT_EQ(palette->itemsType, PaletteItemLayoutType::imageOnly);
    ASSERT_EQ(palette->items.size(), 1u);
    EXPECT_EQ(palette->items[0].params.id, EntityID(4));

    const auto preferences =
        LegacyPlistReader::parsePreferences({{"GEReportEachItem", PlainValue{true}}});
    EXPECT_FALSE(preferences.reportEachItem);
    EXPECT_TRUE(preferences.checkForUpdates);
    EXPECT_EQ(preferences.daysSaveReport, 7);
    EXPECT_EQ(preferences.quietDefaultsVersion, 1);
}

TEST(LegacyPlistReaderTest, SkippedItemsAndSummaries) {
    const LegacySkippedItem builtIn{"menu item", "Built-in item",
                                    "Built-in menu items are not imported", std::nullopt};
    EXPECT_EQ(builtIn.id(), "menu item-0-Built-in item-Built-in menu items are not imported");
    LegacySkippedItem withZero = builtIn;
    withZero.legacyID = 0;
    EXPECT_EQ(withZero.id(), builtIn.id());
    EXPECT_NE(withZero, builtIn);

    auto detail = LegacyMigrationDetail::of(LegacyMigrationReport{3, 5, 0, 0, 0, 0}, {});
    EXPECT_TRUE(detail.store.isEffectivelyEmpty());
    EXPECT_EQ(detail.fullSummary(), "3 shortcuts, 5 actions");
    detail.skipped.push_back(builtIn);
    EXPECT_EQ(detail.fullSummary(), "3 shortcuts, 5 actions; 1 item skipped");
    detail.skipped.push_back(builtIn);
    EXPECT_EQ(detail.fullSummary(), "3 shortcuts, 5 actions; 2 items skipped");
    EXPECT_EQ(detail.skippedCount(), 2);
}

}  // namespace
}  // namespace qivra
