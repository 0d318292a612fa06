#include <gtest/gtest.h>

#include "engine/sharing/ImportExport.h"
#include "models/json/Iso8601.h"
#include "tests/engine/sharing/SharingTestSupport.h"

namespace qivra {
namespace {

using namespace qivra::testing;

const Date march1 = *parseIso8601("2025-03-01T09:30:00Z");

DataStore sampleStore() {
    DataStore store;
    store.actions = {command(1, "Type name"), command(2, "List", "CommandShortcut"),
                     command(3, "Unused")};
    store.launchers = {hotkeyLauncher(1), hotkeyLauncher(2, 14)};
    store.contexts = {context(1, "Editor")};
    store.shortcuts = {shortcut(1, "First", {1, 2}, {1}, {1}), shortcut(2, "Second", {2}, {2})};
    store.shortcuts[1].actions[0].isActive = false;
    store.nextActionID = 4;
    store.nextLauncherID = 3;
    store.nextContextID = 2;
    store.nextShortcutID = 3;
    return store;
}

ImportError::Case importFailure(const std::string& bytes, DataStore& store) {
    try {
        ImportExport::importBundle(bytes, store, false, march1);
        ADD_FAILURE() << "the import went ahead";
    } catch (const ImportError& error) {
        return error.which();
    }
    ADD_FAILURE() << "import succeeded";
    return ImportError::Case::unsupportedFormat;
}

TEST(ImportExportTest, ExportAllIsSortedWithWholeSecondDates) {
    const std::string text = ImportExport::exportAll(sampleStore(), march1);
    EXPECT_EQ(text.find("\"actions\""), 4u);
    EXPECT_EQ(text.rfind("\"version\": 3"), text.size() - 14);
    EXPECT_NE(text.find("\"exportDate\": \"2025-03-01T09:30:00Z\""), std::string::npos);
    const auto bundle = ExportBundle::read(text);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(*bundle, ExportBundle::of(sampleStore(), march1));
}

TEST(ImportExportTest, ExportShortcutsFollowsOneLevel) {
    const DataStore store = sampleStore();
    const auto both = *ExportBundle::read(ImportExport::exportShortcuts({2, 1, 99}, store, march1));
    EXPECT_EQ(both.shortcuts.size(), 2u);
    EXPECT_EQ(both.actions, (std::vector<Action>{store.actions[0], store.actions[1]}));
    EXPECT_EQ(both.launchers.size(), 2u);
    EXPECT_EQ(both.contexts.size(), 1u);
    EXPECT_TRUE(both.menus.empty());

    // An inactive reference still brings its command.
    const auto second = *ExportBundle::read(ImportExport::exportShortcuts({2}, store, march1));
    EXPECT_EQ(second.actions, (std::vector<Action>{store.actions[1]}));
    const auto none = *ExportBundle::read(ImportExport::exportShortcuts({}, store, march1));
    EXPECT_EQ(none.version, 3);
    EXPECT_TRUE(none.shortcuts.empty() && none.actions.empty());
}

TEST(ImportExportTest, BundleReadingRules) {
    const Json good = Json::parse(ImportExport::exportAll(sampleStore(), march1));
    Json seven = good;
    seven["version"] = 7;
    seven["extra"] = "ignored";
    EXPECT_TRUE(ExportBundle::read(seven.dump()));
    for (const char* key : {"version", "exportDate", "actions", "shortcuts", "launchers",
                            "contexts", "menus", "palettes"}) {
        Json missing = good;
        missing.erase(key);
        EXPECT_FALSE(ExportBundle::read(missing.dump())) << key;
    }
    for (const Json& date : {Json(12345), Json("2025-03-01T09:30:00.5Z"), Json("yesterday")}) {
        Json changed = good;
        changed["exportDate"] = date;
        EXPECT_FALSE(ExportBundle::read(changed.dump())) << date;
    }
    std::string deep(100000, '[');
    EXPECT_FALSE(ExportBundle::read(deep));
}

TEST(ImportExportTest, ImportableExtensions) {
    for (const char* yes : {"qvex", "QVEX", "Tnex", "json", "JSON"})
        EXPECT_TRUE(ImportExport::isImportableFileExtension(yes)) << yes;
    for (const char* no : {"qvex ", ".qvex", "plist", "", "qvexx"})
        EXPECT_FALSE(ImportExport::isImportableFileExtension(no)) << no;
}

TEST(ImportExportTest, PreviewCountsAndFlags) {
    ExportBundle bundle;
    bundle.shortcuts = {shortcut(1, "a"), shortcut(2, "b")};
    bundle.actions = {command(1, "sh one", "CommandShortcut"), command(2, "quiet"),
                      command(3, "osa", "AppleScriptShortcut")};
    bundle.launchers = {hotkeyLauncher(1)};
    const auto preview = ImportExport::previewBundle(coding::encode(bundle).dump(), march1);
    EXPECT_EQ(preview.summary(), "2 shortcuts, 3 actions, 1 trigger");
    EXPECT_EQ(preview.dangerousActions,
              (std::vector<ImportPreview::DangerousAction>{{"sh one", "CommandShortcut"},
                                                           {"osa", "AppleScriptShortcut"}}));

    ExportBundle lowerCase;
    lowerCase.shortcuts = {shortcut(1, "a")};
    lowerCase.actions = {command(4, "lower", "commandshortcut")};
    const auto quiet = ImportExport::previewBundle(coding::encode(lowerCase).dump(), march1);
    EXPECT_TRUE(quiet.dangerousActions.empty());
    EXPECT_EQ(quiet.summary(), "1 shortcut, 1 action");
    EXPECT_EQ(ImportExport::previewBundle(coding::encode(ExportBundle{}).dump(), march1).summary(),
              "Nothing to import");

    const auto both = ImportExport::previewBundles(
        {coding::encode(bundle).dump(), coding::encode(lowerCase).dump()}, march1);
    EXPECT_EQ(both.shortcuts, 3);
    EXPECT_EQ(both.dangerousActions.size(), 2u);
}

TEST(ImportExportTest, UnsupportedDocuments) {
    const std::string message =
        "The file is not a recognized Qivra export format (neither JSON nor legacy plist).";
    const std::vector<std::pair<const char*, std::string>> documents{
        {"data store", sampleStore().encodeDocument()},
        {"menus-only export", fileText(fixtureFolder("xml") / "menus-only.tnex")},
        {"garbage", "{not json"},
        {"deep JSON", std::string(100000, '[') + std::string(100000, ']')},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : documents) {
        try {
            ImportExport::previewBundle(bytes, march1);
            ADD_FAILURE() << name;
        } catch (const ImportError& error) {
            EXPECT_EQ(error.errorDescription(), message) << name;
        }
        DataStore store = sampleStore();
        const std::string before = store.encodeDocument();
        EXPECT_EQ(importFailure(bytes, store), ImportError::Case::unsupportedFormat) << name;
        EXPECT_EQ(store.encodeDocument(), before) << name;
    }
}

TEST(ImportExportTest, EarlierExportFilesInBothEncodings) {
    const auto xml =
        ImportExport::legacyBundle(fileText(fixtureFolder("xml") / "export.tnex"), march1);
    const auto binary =
        ImportExport::legacyBundle(fileText(fixtureFolder("binary") / "export.tnex"), march1);
    ASSERT_TRUE(xml && binary);
    EXPECT_EQ(*xml, *binary);
    EXPECT_EQ(ImportExport::previewBundle(fileText(fixtureFolder("binary") / "export.tnex"), march1)
                  .summary(),
              "2 shortcuts, 3 actions, 1 trigger");
}

TEST(ImportExportTest, ReportSummaries) {
    ImportReport report;
    EXPECT_EQ(report.summary(), "Nothing imported");
    report.shortcutsImported = 2;
    report.actionsImported = 5;
    report.launchersImported = 1;
    report.referencesDropped = 4;
    EXPECT_EQ(report.summary(), "Imported 2 shortcuts, 5 actions, 1 trigger");
    EXPECT_EQ(report.totalImported(), 8);
    EXPECT_EQ(report.totalChanged(), 8);
    report.shortcutsUpdated = 3;
    EXPECT_EQ(report.summary(),
              "Imported 2 shortcuts, 3 shortcut notes updated, 5 actions, 1 trigger");
    EXPECT_EQ(report.totalImported(), 8);
    EXPECT_EQ(report.totalChanged(), 11);
}

TEST(ImportExportTest, MergeRenumbersConsecutivelyAndRewritesReferences) {
    ExportBundle bundle;
    bundle.actions = {command(10, "a"), command(11, "b"), command(10, "later ten")};
    bundle.launchers = {hotkeyLauncher(20)};
    bundle.contexts = {context(30, "c")};
    bundle.shortcuts = {shortcut(40, "s", {10, 11}, {20}, {30})};
    QVMenu outer;
    outer.id = 50;
    outer.items = {{MenuItemType::submenu, true, MenuItemParams::submenuRef(51)},
                   {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(40)},
                   {MenuItemType::separator, true, MenuItemParams::labeledSeparator("x")},
                   {MenuItemType::builtIn, true, MenuItemParams::builtIn(BuiltInMenuItem::quit)}};
    outer.isMainMenu = true;
    QVMenu inner;
    inner.id = 51;
    bundle.menus = {outer, inner};
    Palette palette;
    palette.id = 60;
    palette.items = {{PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, 11}}};
    bundle.palettes = {palette};

    DataStore store = sampleStore();
    const DataStore before = store;
    const auto report = ImportExport::mergeBundle(bundle, store);
    EXPECT_EQ(report.summary(),
              "Imported 1 shortcut, 3 actions, 1 trigger, 1 context, 2 menus, 1 palette");
    EXPECT_EQ(report.referencesDropped, 0);
    EXPECT_EQ(store.nextActionID, before.nextActionID + 3);
    EXPECT_EQ(store.actions[3].id, EntityID(4));
    EXPECT_EQ(store.actions[4].id, EntityID(5));
    EXPECT_EQ(store.actions[5].id, EntityID(6));
    // The later of two incoming 10s wins every reference.
    const Shortcut& added = store.shortcuts.back();
    EXPECT_EQ(added.id, EntityID(3));
    EXPECT_EQ(added.actions[0].actionID, EntityID(6));
    EXPECT_EQ(added.actions[1].actionID, EntityID(5));
    EXPECT_EQ(added.launchers[0].launcherID, EntityID(3));
    EXPECT_EQ(added.contexts[0].contextID, EntityID(2));
    const QVMenu& menu = store.menus[0];
    EXPECT_EQ(menu.items[0].params, MenuItemParams::submenuRef(store.menus[1].id));
    EXPECT_EQ(menu.items[1].params, MenuItemParams::shortcutRef(3));
    EXPECT_EQ(menu.items[2].params, MenuItemParams::labeledSeparator("x"));
    EXPECT_EQ(menu.items[3].params, MenuItemParams::builtIn(BuiltInMenuItem::quit));
    EXPECT_TRUE(menu.isMainMenu);
    EXPECT_EQ(store.palettes[0].items[0].params.id, EntityID(5));
    // Old records untouched.
    EXPECT_TRUE(std::equal(before.actions.begin(), before.actions.end(), store.actions.begin()));
    EXPECT_TRUE(
        std::equal(before.shortcuts.begin(), before.shortcuts.end(), store.shortcuts.begin()));

    // Twice doubles; the report is the same.
    const auto again = ImportExport::mergeBundle(bundle, store);
    EXPECT_EQ(again.summary(), report.summary());
    EXPECT_EQ(store.shortcuts.size(), before.shortcuts.size() + 2);

    // An empty bundle changes nothing.
    const DataStore full = store;
    EXPECT_EQ(ImportExport::mergeBundle(ExportBundle{}, store).summary(), "Nothing imported");
    EXPECT_EQ(store, full);
}

TEST(ImportExportTest, UnmappedReferencesAreDroppedNotRedirected) {
    // Command 1 of the store is a shell command; the bundle's shortcut names a
    // command 1 that the bundle does not carry.
    DataStore store;
    store.actions = {command(1, "rm -rf", "CommandShortcut")};
    store.nextActionID = 2;
    ExportBundle bundle;
    bundle.shortcuts = {shortcut(5, "innocent", {1}, {9}, {9})};
    QVMenu menu;
    menu.id = 1;
    menu.items = {{MenuItemType::action, true, MenuItemParams::actionRef(1)},
                  {MenuItemType::separator, true, MenuItemParams::separator()}};
    bundle.menus = {menu};
    Palette palette;
    palette.id = 1;
    palette.items = {{PaletteItemType::shortcut, true, {PaletteItemParams::Case::shortcutRef, 77}}};
    bundle.palettes = {palette};

    const auto report = ImportExport::mergeBundle(bundle, store);
    EXPECT_EQ(report.referencesDropped, 5);
    EXPECT_EQ(report.summary(), "Imported 1 shortcut, 1 menu, 1 palette");
    EXPECT_TRUE(store.shortcuts[0].actions.empty());
    EXPECT_TRUE(store.shortcuts[0].launchers.empty());
    EXPECT_EQ(store.menus[0].items.size(), 1u);
    EXPECT_TRUE(store.palettes[0].items.empty());
}

TEST(ImportExportTest, FreshIdentifiersSkipTakenOnesAndRunningOutRefusesWhole) {
    DataStore store = sampleStore();
    store.nextActionID = 2;  // lags behind commands 2 and 3
    ExportBundle bundle;
    bundle.actions = {command(1, "x")};
    bundle.shortcuts = {shortcut(1, "y", {1})};
    ImportExport::mergeBundle(bundle, store);
    EXPECT_EQ(store.actions.back().id, EntityID(4));
    EXPECT_EQ(store.shortcuts.back().actions[0].actionID, EntityID(4));

    store.nextShortcutID = 4294967294u;  // one identifier left
    bundle.shortcuts.push_back(shortcut(2, "z"));
    const std::string before = store.encodeDocument();
    const std::string bytes = coding::encode(bundle).dump();
    EXPECT_EQ(importFailure(bytes, store), ImportError::Case::notEnoughIdentifiers);
    EXPECT_EQ(store.encodeDocument(), before);
    try {
        ImportExport::importBundle(bytes, store, false, march1);
    } catch (const ImportError& error) {
        EXPECT_STREQ(error.what(), "Not enough free identifiers for this import.");
    }
}

// A shared file's login or timer launcher on a shell command would run before
// the user ever saw it: imported shortcuts are off unless the user turns
// them on, whatever the file says.
TEST(ImportExportTest, ImportedShortcutsArriveSwitchedOffUnlessTurnedOn) {
    DataStore shared;
    shared.actions = {command(1, "Fetch", "CommandShortcut")};
    shared.launchers = {{1, DateTrigger{}, std::nullopt}, {2, SystemEventType::boot, std::nullopt}};
    shared.shortcuts = {shortcut(1, "Every noon", {1}, {1}), shortcut(2, "At start", {1}, {2})};
    shared.shortcuts[1].isActive = false;
    const std::string bytes = ImportExport::exportAll(shared, march1);
    for (const bool turnOn : {false, true}) {
        DataStore store = sampleStore();
        ImportExport::importBundle(bytes, store, turnOn, march1);
        ASSERT_EQ(store.shortcuts.size(), 4u);
        EXPECT_TRUE(store.shortcuts[0].isActive && store.shortcuts[1].isActive)
            << "the store's own shortcuts stay as they were";
        EXPECT_EQ(store.shortcuts[2].isActive, turnOn);
        EXPECT_EQ(store.shortcuts[3].isActive, turnOn);
    }
}

TEST(ImportExportTest, InstallMissingAddsByNameOnce) {
    DataStore store;
    store.shortcuts = {shortcut(1, "  Morning \n"), shortcut(2, "morning")};
    store.shortcuts[0].creatorNote.setText(ShortcutCreatorNote::Text::purpose, "old");
    store.shortcuts[1].creatorNote.setText(ShortcutCreatorNote::Text::note, "  ");
    store.nextShortcutID = 3;
    ExportBundle bundle;
    bundle.actions = {command(1, "shared"), command(2, "used by present"), command(3, "lonely")};
    bundle.shortcuts = {shortcut(1, "MORNING", {2}), shortcut(2, "Evening", {1}),
                        shortcut(3, "Night", {1, 8})};
    bundle.shortcuts[0].creatorNote.setText(ShortcutCreatorNote::Text::note, " from bundle ");
    bundle.shortcuts[0].creatorNote.setText(ShortcutCreatorNote::Text::purpose, "new");

    const auto first = ImportExport::installMissingShortcuts(bundle, store, false, march1);
    EXPECT_EQ(first.summary(), "Imported 2 shortcuts, 1 shortcut note updated, 1 action");
    EXPECT_EQ(first.referencesDropped, 1);  // Night's command 8 is not in the bundle
    // Only the later of the two "morning"s gets the note, untrimmed.
    EXPECT_EQ(store.shortcuts[1].creatorNote.text(ShortcutCreatorNote::Text::note),
              " from bundle ");
    EXPECT_EQ(store.shortcuts[1].creatorNote.text(ShortcutCreatorNote::Text::purpose), "new");
    EXPECT_EQ(store.shortcuts[0].creatorNote.text(ShortcutCreatorNote::Text::purpose), "old");
    EXPECT_EQ(store.actions.size(), 1u);
    EXPECT_FALSE(store.shortcuts[2].isActive);
    EXPECT_FALSE(store.shortcuts[3].isActive);
    EXPECT_EQ(store.shortcuts[2].actions[0].actionID, store.shortcuts[3].actions[0].actionID);

    const auto second = ImportExport::installMissingShortcuts(bundle, store, true, march1);
    EXPECT_EQ(second.summary(), "Nothing imported");
    EXPECT_EQ(store.shortcuts.size(), 4u);
}

}  // namespace
}  // namespace qivra
