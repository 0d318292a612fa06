// The editor's data commands through the window's operations: every import
// previews, Import merges and saves once, Cancel changes nothing; drops, the
// earlier product's data and the starter examples.
#include <gtest/gtest.h>

#include "editor/shell/EditorDataFlows.h"
#include "editor/shell/StarterExamples.h"
#include "engine/sharing/ImportExport.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/TestTree.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;

// A store of `count` shortcuts, each with one command of `pluginClass`.
DataStore storeWith(int count, const std::string& pluginClass = "PauseShortcut",
                    const std::string& name = "Step") {
    DataStore store;
    for (int i = 0; i < count; ++i) {
        const EntityID id = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = id, .name = name + " " + std::to_string(i)});
        store.linkAction({store.nextAction(), name + " command", pluginClass, {}}, id);
    }
    return store;
}

class EditorDataFlowsTest : public testing::EditorWindowFixture {
protected:
    // A bundle file of `store` under the session's folder.
    fs::path bundle(const std::string& name, const DataStore& store) {
        const fs::path file = root / "files" / name;
        fs::create_directories(file.parent_path());
        platform::writeFileAtomically(file, ImportExport::exportAll(store, loop.now()));
        return file;
    }
    fs::path textFile(const std::string& name, const std::string& text) {
        const fs::path file = root / "files" / name;
        fs::create_directories(file.parent_path());
        platform::writeFileAtomically(file, text);
        return file;
    }
    // Chooses `files` in the open panel and waits for the preview or a message.
    void choose(EditorViewModel& window, std::vector<fs::path> files) {
        window.importDataFiles();
        ASSERT_TRUE(panels.chooseAll(std::move(files)));
        settle(window);
    }
    void settle(EditorViewModel& window) {
        loop.runUntil([&] { return window.showImportPreview() || window.alerts()->visible(); },
                      std::chrono::seconds(10));
        loop.runUntilIdle();
    }
    // Confirms the preview, the switch as `turnOn` and shortcuts already here
    // treated as `duplicates` says, and waits for the result alert.
    std::string confirm(EditorViewModel& window, bool turnOn = false,
                        const QString& duplicates = "skip") {
        window.confirmPendingImport(turnOn, duplicates);
        loop.runUntil([&] { return window.alerts()->visible(); }, std::chrono::seconds(10));
        return window.alerts()->message().toStdString();
    }
    QVariantMap preview(EditorViewModel& window) { return window.importPreview(); }
};

TEST_F(EditorDataFlowsTest, OneFileIntoAStoreWithDataWaitsForImportAndCancelChangesNothing) {
    auto& window = open(storeWith(2));
    const std::string before = storedDocument();
    choose(window, {bundle("a.qvex", storeWith(1))});
    ASSERT_TRUE(window.showImportPreview());
    EXPECT_EQ(panels.requests().back().kind, platform::FilePanelKind::OpenFiles);
    EXPECT_EQ(preview(window)["contents"].toString(), "This file contains 1 shortcut, 1 action.");
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 2u);
    EXPECT_EQ(storedDocument(), before);

    window.cancelPendingImport();
    loop.runUntilIdle();
    EXPECT_FALSE(window.showImportPreview());
    EXPECT_FALSE(window.alerts()->visible()) << "no alert";
    EXPECT_EQ(data->pendingImport(), std::nullopt);
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 2u);
    EXPECT_EQ(storedDocument(), before);
}

TEST_F(EditorDataFlowsTest, OneFileIntoAnEmptyStoreIsPreviewedTooAndImportSaves) {
    auto& window = open();
    choose(window, {bundle("a.qvex", storeWith(1))});
    ASSERT_TRUE(window.showImportPreview()) << "an empty store is no reason to skip the preview";
    EXPECT_TRUE(engine->dataStore->shortcuts.empty());
    EXPECT_EQ(confirm(window), "Imported 1 shortcut, 1 command from 1 file");
    EXPECT_EQ(window.alerts()->title(), "Import Result");
    EXPECT_FALSE(window.showImportPreview());
    EXPECT_EQ(storedStore().shortcuts.size(), 1u);
}

// The same bundle imported twice: the preview names the shortcut already
// here, and its default, Skip, leaves one copy; a shortcut of the bundle on
// a hotkey the store uses is named with the one that has it.
TEST_F(EditorDataFlowsTest, ASecondImportOfABundleNamesWhatIsHereAndSkipsItByDefault) {
    DataStore shared = storeWith(1, "PauseShortcut", "Greeting");
    shared.linkLauncher({shared.nextLauncher(), HotkeyTrigger{.keycode = 4, .modifiers = 0x180000}},
                        shared.shortcuts[0].id);
    const fs::path file = bundle("greeting.qvex", shared);
    auto& window = open();
    choose(window, {file});
    EXPECT_TRUE(preview(window)["alreadyHere"].toStringList().isEmpty());
    EXPECT_EQ(confirm(window), "Imported 1 shortcut, 1 command from 1 file");
    window.alerts()->answer(0);

    choose(window, {file});
    ASSERT_TRUE(window.showImportPreview());
    EXPECT_EQ(preview(window)["alreadyHere"].toStringList(), QStringList{"Greeting 0"});
    EXPECT_TRUE(preview(window)["hotkeyClashes"].toStringList().isEmpty());
    EXPECT_EQ(confirm(window), "Nothing imported from 1 file\n1 shortcut already here skipped.");
    window.alerts()->answer(0);
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 1u);
    EXPECT_EQ(engine->dataStore->actions.size(), 1u);
    EXPECT_EQ(engine->dataStore->launchers.size(), 1u);
    EXPECT_EQ(storedStore().shortcuts.size(), 1u);

    DataStore other = storeWith(1, "PauseShortcut", "Hello");
    other.linkLauncher({other.nextLauncher(), HotkeyTrigger{.keycode = 4, .modifiers = 0x180000}},
                       other.shortcuts[0].id);
    choose(window, {bundle("hello.qvex", other)});
    EXPECT_EQ(preview(window)["hotkeyClashes"].toStringList(),
              QStringList{QString::fromUtf8("\u201cHello 0\u201d uses Ctrl+Alt+H, as "
                                            "\u201cGreeting 0\u201d does.")});
}

// A shared file's shortcut on a timer running a shell command runs nothing
// until the user turns it on: the preview says so and offers the switch.
TEST_F(EditorDataFlowsTest, ImportedShortcutsArriveSwitchedOffUnlessThePreviewsSwitchIsOn) {
    DataStore shared = storeWith(1, "CommandShortcut", "Shell");
    shared.launchers.push_back({shared.nextLauncher(), DateTrigger{}, std::nullopt});
    shared.shortcuts[0].launchers.push_back({shared.launchers[0].id, true});
    const fs::path file = bundle("timer.qvex", shared);
    auto& window = open(storeWith(1, "PauseShortcut", "Kept"));
    for (const bool turnOn : {false, true}) {
        choose(window, {file});
        ASSERT_TRUE(window.showImportPreview());
        const auto shown = preview(window);
        EXPECT_EQ(shown["note"], "The imported shortcuts are added switched off.");
        EXPECT_EQ(shown["offersTurningOn"], true);
        // The second time the shortcut is already here.
        confirm(window, turnOn, "keepBoth");
        window.alerts()->answer(0);
        const auto& imported = engine->dataStore->shortcuts.back();
        EXPECT_EQ(imported.name, "Shell 0");
        EXPECT_EQ(imported.isActive, turnOn);
        EXPECT_EQ(storedStore().shortcuts.back().isActive, turnOn);
        EXPECT_TRUE(engine->dataStore->shortcuts.front().isActive) << "the user's own stays on";
    }
    // Nothing to switch on: neither note nor switch.
    choose(window, {bundle("empty.qvex", DataStore{})});
    EXPECT_FALSE(preview(window).contains("offersTurningOn"));
    EXPECT_FALSE(preview(window).contains("note"));
}

TEST_F(EditorDataFlowsTest, SeveralFilesShowOnePreviewAndImportTheReadableOnes) {
    auto& window = open(storeWith(1, "PauseShortcut", "Kept"));
    choose(window, {bundle("a.qvex", storeWith(1)), textFile("b.qvex", "not a bundle"),
                    bundle("c.json", storeWith(2, "CommandShortcut", "Shell"))});
    ASSERT_TRUE(window.showImportPreview());
    const auto shown = preview(window);
    EXPECT_EQ(shown["contents"].toString(), "These 3 files contain 3 shortcuts, 3 actions.");
    EXPECT_EQ(shown["notImportable"].toStringList(),
              QStringList{"b.qvex: The file is not a recognized Qivra export format (neither "
                          "JSON nor legacy plist)."});
    EXPECT_EQ(shown["dangerousActions"].toList().size(), 2);
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 1u) << "nothing merged before Import";

    EXPECT_EQ(confirm(window),
              "Errors:\nb.qvex: The file is not a recognized Qivra export format (neither "
              "JSON nor legacy plist).");
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 4u) << "the other files merged";
    EXPECT_EQ(storedStore().shortcuts.size(), 4u);
}

TEST_F(EditorDataFlowsTest, OutcomesOfChosenFiles) {
    struct Case {
        const char* name;
        std::vector<DataStore> bundles;
        std::string message;
    };
    const std::vector<Case> cases{
        {"nothing added", {DataStore{}, DataStore{}}, "Nothing imported from 2 files"},
        {"shortcuts without commands",
         {[] {
              DataStore store;
              for (int i = 0; i < 3; ++i)
                  store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "S"});
              return store;
          }(),
          DataStore{}},
         "Imported 3 shortcuts from 2 files"},
        {"one of each", {storeWith(1)}, "Imported 1 shortcut, 1 command from 1 file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        data.reset();
        engine.reset();
        auto& window = open();
        std::vector<fs::path> files;
        for (std::size_t i = 0; i < c.bundles.size(); ++i)
            files.push_back(bundle(std::to_string(i) + ".qvex", c.bundles[i]));
        choose(window, files);
        ASSERT_TRUE(window.showImportPreview());
        EXPECT_EQ(confirm(window), c.message);
    }
}

TEST_F(EditorDataFlowsTest, ThePreviewNamesPowerfulCommandsAndEmptyBundles) {
    auto& window = open(storeWith(1));
    choose(window, {bundle("empty.qvex", DataStore{})});
    EXPECT_EQ(preview(window)["contents"].toString(), "This file contains Nothing to import.");
    EXPECT_TRUE(preview(window)["dangerousActions"].toList().isEmpty());
    window.cancelPendingImport();

    choose(window, {bundle("shell.qvex", storeWith(1, "CommandShortcut", "Clean"))});
    const auto powerful = preview(window)["dangerousActions"].toList();
    ASSERT_EQ(powerful.size(), 1);
    EXPECT_EQ(powerful.front().toMap()["name"].toString(), "Clean command");
    EXPECT_EQ(powerful.front().toMap()["pluginClass"].toString(), "CommandShortcut");
}

TEST_F(EditorDataFlowsTest, DropsAreTestedByTheirLowerCasedExtensionAndOnlyTheFirstCounts) {
    auto& window = open(storeWith(1));
    struct Case {
        const char* name;
        QList<QUrl> urls;
        bool taken;
        bool previewed;
        QString message;
    };
    const auto upper = bundle("A.TNEX", storeWith(1));
    const auto second = bundle("second.qvex", storeWith(3));
    const std::vector<Case> cases{
        {"capital extension",
         {QUrl::fromLocalFile(QString::fromStdString(upper.string()))},
         true,
         true,
         ""},
        {"text file",
         {QUrl::fromLocalFile(QString::fromStdString(textFile("notes.txt", "hi").string()))},
         true,
         false,
         "Only .qvex, .tnex, and .json files can be imported."},
        {"two files",
         {QUrl::fromLocalFile(QString::fromStdString(upper.string())),
          QUrl::fromLocalFile(QString::fromStdString(second.string()))},
         true,
         true,
         ""},
        {"not a local file", {QUrl("https://example.com/a.qvex")}, false, false, ""},
        {"nothing", {}, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window.handleFileDrop(c.urls), c.taken);
        if (c.taken) settle(window);
        loop.runUntilIdle();
        EXPECT_EQ(window.showImportPreview(), c.previewed);
        EXPECT_EQ(window.alerts()->visible() ? window.alerts()->message() : QString(), c.message);
        if (c.previewed) {
            EXPECT_EQ(preview(window)["contents"].toString(),
                      "This file contains 1 shortcut, 1 action.")
                << "the first file only";
        }
        window.cancelPendingImport();
        if (window.alerts()->visible()) window.alerts()->answer(0);
    }
}

TEST_F(EditorDataFlowsTest, ADroppedFileImportsWithTheImportsSummary) {
    auto& window = open(storeWith(1));
    const auto file = bundle("drop.qvex", storeWith(2, "PauseShortcut", "Dropped"));
    ASSERT_TRUE(
        window.handleFileDrop({QUrl::fromLocalFile(QString::fromStdString(file.string()))}));
    settle(window);
    EXPECT_EQ(confirm(window), "Imported 2 shortcuts, 2 actions");
    EXPECT_EQ(storedStore().shortcuts.size(), 3u);
}

TEST_F(EditorDataFlowsTest, AFileOverTheBundleLimitIsRefusedUnread) {
    auto& window = open(storeWith(1));
    const auto big = textFile("big.qvex", "");
    fs::resize_file(big, ExportBundle::maxBytes + 1);  // sparse: nothing is written
    ASSERT_TRUE(window.handleFileDrop({QUrl::fromLocalFile(QString::fromStdString(big.string()))}));
    settle(window);
    EXPECT_FALSE(window.showImportPreview());
    EXPECT_EQ(window.alerts()->message(), "Import failed: The file is too large to import.");
}

TEST_F(EditorDataFlowsTest, AFailedSaveAfterAnImportSaysTheDataFileWasNotSaved) {
    auto& window = open(storeWith(1));
    choose(window, {bundle("a.qvex", storeWith(1, "PauseShortcut", "Other"))});
    // A folder where the data file belongs makes the write fail.
    const fs::path file = root / "data" / "qivra-pro" / "store" / "DataStore.json";
    fs::remove(file);
    fs::create_directories(file / "blocker");
    const std::string message = confirm(window);
    EXPECT_EQ(message.rfind("Imported 1 shortcut, 1 command from 1 file\n\nThe data file was not "
                            "saved: ",
                            0),
              0u)
        << message;
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 2u) << "the import stays in memory";
}

TEST_F(EditorDataFlowsTest, EarlierDataReplacesAnEmptyStoreAndMergesIntoAFilledOne) {
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "empty");
        view.reset();
        data.reset();
        engine.reset();
        fs::remove_all(root / "legacy");
        fs::create_directories(root / "legacy");
        fs::copy(qivra::testing::inSourceTree(QIVRA_LEGACY_FIXTURES) / "full",
                 root / "legacy" / "Qivra");
        auto& window = open(filled ? storeWith(2) : DataStore{});
        engine->stop();
        window.importLegacyData();
        loop.runUntil([&] { return window.showLegacyMigrationReport(); }, std::chrono::seconds(10));
        loop.runUntilIdle();
        ASSERT_TRUE(window.showLegacyMigrationReport());
        EXPECT_EQ(window.legacyMigrationSummary(),
                  "3 shortcuts, 5 actions, 1 trigger, 1 context, 1 menu, 1 palette; 5 items "
                  "skipped");
        EXPECT_EQ(engine->dataStore->shortcuts.size(), filled ? 5u : 3u);
        EXPECT_TRUE(*engine->isRunning);
        const DataStore stored = storedStore();
        EXPECT_EQ(stored.shortcuts.size(), filled ? 5u : 3u);
        EXPECT_TRUE(std::any_of(stored.menus.begin(), stored.menus.end(), [](const QVMenu& menu) {
            return menu.isMainMenu;
        })) << "a main menu is ensured";
        window.dismissLegacyMigrationReport();
        EXPECT_FALSE(window.showLegacyMigrationReport());
    }
}

TEST_F(EditorDataFlowsTest, EarlierDataWithMenusOnlyIsNoEarlierData) {
    fs::create_directories(root / "legacy" / "Qivra");
    fs::copy(qivra::testing::inSourceTree(QIVRA_LEGACY_FIXTURES) / "full" / "Menus.plist",
             root / "legacy" / "Qivra" / "Menus.plist");
    auto& window = open(storeWith(1));
    const std::string before = storedDocument();
    window.importLegacyData();
    loop.runUntil([&] { return window.alerts()->visible(); }, std::chrono::seconds(10));
    EXPECT_EQ(window.alerts()->title(), "No Legacy Data Found");
    EXPECT_EQ(window.alerts()->message(),
              "No legacy Qivra/Tarnik data was found in the standard locations.");
    EXPECT_FALSE(window.showLegacyMigrationReport());
    EXPECT_EQ(storedDocument(), before);
}

TEST_F(EditorDataFlowsTest, StarterExamplesAreAddedInactiveOnce) {
    auto& window = open();
    window.loadStarterExamples();
    loop.runUntil([&] { return window.alerts()->visible(); }, std::chrono::seconds(10));
    EXPECT_EQ(window.alerts()->message(),
              "Imported 17 shortcuts, 27 actions, 10 triggers, 1 context");
    const DataStore stored = storedStore();
    ASSERT_EQ(stored.shortcuts.size(), 17u);
    EXPECT_TRUE(std::none_of(stored.shortcuts.begin(), stored.shortcuts.end(),
                             [](const Shortcut& s) { return s.isActive; }));
    window.alerts()->answer(0);

    window.loadStarterExamples();
    loop.runUntil([&] { return window.alerts()->visible(); }, std::chrono::seconds(10));
    EXPECT_EQ(window.alerts()->message(), "Nothing imported");
    EXPECT_EQ(storedStore().shortcuts.size(), 17u);
}

TEST(ImportTotalsMessage, CountsAndPlurals) {
    EXPECT_EQ(importTotalsMessage(1, 1, 1), "Imported 1 shortcut, 1 command from 1 file");
    EXPECT_EQ(importTotalsMessage(3, 0, 2), "Imported 3 shortcuts from 2 files");
    EXPECT_EQ(importTotalsMessage(0, 4, 1), "Imported 4 commands from 1 file");
    EXPECT_EQ(importTotalsMessage(0, 0, 2), "Nothing imported from 2 files");
}

}  // namespace
}  // namespace qivra::editor
