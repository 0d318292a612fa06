#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <functional>

#include "editor/shell/EditorNotifications.h"
#include "engine/sharing/ExportBundle.h"
#include "models/keys/ModifierFlags.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/QmlWindows.h"

namespace qivra::editor {
namespace {

using ModifierFlag::command;
using ModifierFlag::shift;

// Three shortcuts: "Mail" and "Send mail" in the context "Work", "Notes".
DataStore listStore() {
    DataStore store;
    const EntityID work = store.nextContext();
    store.contexts.push_back(Context{.id = work, .name = "Work"});
    for (const char* name : {"Mail", "Notes", "Send mail"})
        store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = name});
    store.shortcuts[0].contexts.push_back({work});
    store.shortcuts[2].contexts.push_back({work, false});
    return store;
}

class ShortcutEditingTest : public testing::EditorWindowFixture {
protected:
    ShortcutEditingTest() { testing::ensureGuiApplication(); }
    std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        for (EntityID id : view->shortcutList()->visibleIDs())
            names.push_back(engine->dataStore->shortcut(id)->name);
        return names;
    }
    ShortcutDetailViewModel& detailOf(const std::string& name) {
        for (const auto& shortcut : engine->dataStore->shortcuts)
            if (shortcut.name == name) view->shortcutList()->select(shortcut.id.rawValue);
        return *view->shortcutDetail();
    }
    // Sheet models go on the next turn of Qt's loop.
    static void dropClosedSheets() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ShortcutEditingTest, TheListFollowsTheSearchAndTheSidebarContext) {
    auto& window = open(listStore());
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Mail", "Notes", "Send mail"}));
    window.setSearchText("mail");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Mail", "Send mail"}));
    window.selectSidebarKey("context:1");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Mail", "Send mail"}))
        << "a switched-off reference still names the context";
    window.setSearchText("NOTES");
    EXPECT_TRUE(rowNames().empty());
    window.selectSidebarKey("showAllItems");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Notes"}));
    for (const char* text : {"ß", "🙂", "\xF0\x9F"}) {
        window.setSearchText(QString::fromUtf8(text));
        EXPECT_TRUE(rowNames().empty()) << text;
    }
}

// A view that follows the list's row signals alone (no reset) holds the
// rows the list shows after every edit and filter change.
TEST_F(ShortcutEditingTest, TheListMovesOnlyTheRowsAnEditChanges) {
    auto& window = open(listStore());
    auto& list = *window.shortcutList();
    const auto idAt = [&](int row) {
        return EntityID(static_cast<std::uint32_t>(
            list.data(list.index(row), ShortcutListViewModel::IdRole).toLongLong()));
    };
    std::vector<EntityID> mirror = list.visibleIDs();
    int resets = 0;
    int changedRows = 0;
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&list, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) {
                         mirror.erase(mirror.begin() + first, mirror.begin() + last + 1);
                     });
    QObject::connect(&list, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             mirror.insert(mirror.begin() + row, idAt(row));
                     });
    QObject::connect(&list, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         changedRows += to.row() - from.row() + 1;
                     });
    const auto edit = [&](const std::function<void(DataStore&)>& change) {
        engine->dataStore.edit(change);
    };
    struct Case {
        const char* step;
        std::function<void()> run;
    };
    for (const auto& [step, run] : std::initializer_list<Case>{
             {"renamed", [&] { edit([](DataStore& s) { s.shortcuts[1].name = "Jotter"; }); }},
             {"added last", [&] { list.newShortcut(); }},
             {"inserted second",
              [&] {
                  edit([](DataStore& s) {
                      s.shortcuts.insert(s.shortcuts.begin() + 1,
                                         Shortcut{.id = s.nextShortcut(), .name = "Inbox"});
                  });
              }},
             {"middle two removed",
              [&] {
                  edit([](DataStore& s) {
                      s.shortcuts.erase(s.shortcuts.begin() + 1, s.shortcuts.begin() + 3);
                  });
              }},
             {"searched", [&] { window.setSearchText("mail"); }},
             {"search cleared", [&] { window.setSearchText({}); }},
             {"first and last swapped",
              [&] {
                  edit([](DataStore& s) { std::swap(s.shortcuts.front(), s.shortcuts.back()); });
              }},
             {"all removed", [&] { edit([](DataStore& s) { s.shortcuts.clear(); }); }},
         }) {
        changedRows = 0;
        run();
        EXPECT_EQ(mirror, list.visibleIDs()) << step;
        EXPECT_GE(changedRows, list.count() > 0 ? 1 : 0) << step;
    }
    EXPECT_EQ(resets, 0);
}

TEST_F(ShortcutEditingTest, TheToolbarsCommandsReachTheListOnlyWhileItShows) {
    auto& window = open(listStore());
    auto& list = *window.shortcutList();
    list.select(1);
    list.select(3, true);
    EXPECT_EQ(list.selectionCount(), 2);
    EXPECT_EQ(list.detailShortcutID(), -1);

    window.requestDeleteSelected();
    loop.runUntilIdle();
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 1u);
    EXPECT_EQ(storedStore().shortcuts.size(), 1u) << "saved at once, both in one save";
    EXPECT_EQ(list.selectionCount(), 0);

    list.select(2);
    window.setSelectedTab(1);
    window.requestDuplicateSelected();
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 1u) << "the Menus tab shows no shortcuts";
    window.setSelectedTab(0);
    window.requestDuplicateSelected();
    ASSERT_EQ(engine->dataStore->shortcuts.size(), 2u);
    EXPECT_EQ(engine->dataStore->shortcuts[1].name, "Notes Copy");
    EXPECT_EQ(list.detailShortcutID(), engine->dataStore->shortcuts[1].id.rawValue);

    // Edit: the detail view's name takes the focus.
    int focused = 0;
    QObject::connect(window.shortcutDetail(), &ShortcutDetailViewModel::focusNameRequested,
                     [&] { ++focused; });
    window.requestEditSelected();
    EXPECT_EQ(focused, 1);

    list.select(engine->dataStore->shortcuts[1].id.rawValue, true);
    notifications.post(EditorNotifications::exportSelected);
    EXPECT_EQ(window.alerts()->title(), "No Shortcuts Selected");
    EXPECT_EQ(window.alerts()->message(), "Select one or more shortcuts, then export again.");
    EXPECT_EQ(panels.openPanels(), 0u);
}

// Export asks where to save, then writes a bundle there: in the Shortcuts
// tab of the selected shortcuts (with what they use), in the other tabs of
// all data. A cancelled panel writes nothing; a file that cannot be written
// says why.
TEST_F(ShortcutEditingTest, ExportWritesABundleWhereTheUserChooses) {
    struct Case {
        int tab;
        std::string title;
        std::string suggestedName;
        std::vector<std::string> names;
        std::string failureTitle;
    };
    auto& window = open(listStore());
    auto& list = *window.shortcutList();
    list.select(3);
    list.select(1, true);
    for (const Case& c : {Case{0,
                               "Export Shortcuts",
                               "Qivra-shortcuts.qvex",
                               {"Inbox", "Send mail"},
                               "Export Shortcuts"},
                          Case{1,
                               "Export Qivra Data",
                               "Qivra-export.qvex",
                               {"Inbox", "Notes", "Send mail"},
                               "Import Result"}}) {
        SCOPED_TRACE(c.title);
        window.setSelectedTab(c.tab);
        window.exportAllData();
        ASSERT_EQ(panels.openPanels(), 1u);
        EXPECT_EQ(panels.requests().back().kind, platform::FilePanelKind::SaveFile);
        EXPECT_EQ(panels.requests().back().title, c.title);
        EXPECT_EQ(panels.requests().back().suggestedName, c.suggestedName);
        // The store changes while the panel is open: the file holds it as it is then.
        engine->dataStore.edit([](DataStore& store) { store.shortcuts[0].name = "Inbox"; });
        const auto file = root / "Chosen folder" / "mine.qvex";
        std::filesystem::create_directories(file.parent_path());
        panels.choose(file);
        loop.runUntilIdle();
        const auto bundle = ExportBundle::read(platform::readWholeFile(file).value_or(""));
        ASSERT_TRUE(bundle.has_value());
        std::vector<std::string> names;
        for (const auto& shortcut : bundle->shortcuts)
            names.push_back(shortcut.name);
        EXPECT_EQ(names, c.names);
        ASSERT_EQ(bundle->contexts.size(), 1u) << "with the context they name";
        EXPECT_FALSE(window.alerts()->visible()) << "success shows nothing";

        std::filesystem::remove(file);
        window.exportAllData();
        panels.cancel();
        loop.runUntilIdle();
        EXPECT_FALSE(std::filesystem::exists(file));

        window.exportAllData();
        panels.choose(root / "no such folder" / "mine.qvex");
        loop.runUntilIdle();
        ASSERT_TRUE(window.alerts()->visible());
        EXPECT_EQ(window.alerts()->title(), QString::fromStdString(c.failureTitle));
        const std::string failure = window.alerts()->message().toStdString();
        EXPECT_EQ(failure.rfind("Export failed: ", 0), 0u) << failure;
        EXPECT_NE(failure.find("no such folder"), std::string::npos) << failure;
        window.alerts()->answer(0);
    }
}

TEST_F(ShortcutEditingTest, NewShortcutsTakeTheUsersDefaultsAndAFullCounterRefuses) {
    DataStore store;
    store.preferences->defaultShortcutUntilStopped = true;
    auto& window = open(store);
    auto& list = *window.shortcutList();
    list.newShortcut();
    ASSERT_EQ(engine->dataStore->shortcuts.size(), 1u);
    EXPECT_EQ(engine->dataStore->shortcuts[0].name, "New Shortcut");
    EXPECT_EQ(engine->dataStore->shortcuts[0].repeatCount, 0);
    EXPECT_EQ(list.detailShortcutID(), engine->dataStore->shortcuts[0].id.rawValue);

    engine->dataStore.edit([](DataStore& s) {
        s.preferences->defaultShortcutUntilStopped = false;
        s.preferences->defaultShortcutRepeatCount = -3;
        s.preferences->defaultShortcutPause = -1;
    });
    list.newShortcut();
    EXPECT_EQ(engine->dataStore->shortcuts[1].repeatCount, 1);
    EXPECT_EQ(engine->dataStore->shortcuts[1].repeatPause, 0.0f);

    engine->dataStore.edit([](DataStore& s) { s.nextShortcutID = 4294967295u; });
    const DataStore before = *engine->dataStore;
    list.newShortcut();
    EXPECT_TRUE(window.alerts()->visible());
    EXPECT_EQ(window.alerts()->title(), "Nothing Was Created");
    EXPECT_EQ(*engine->dataStore, before);
}

TEST_F(ShortcutEditingTest, TheGuidesDraftLaunchesTheApplicationAndStartsTheGuide) {
    auto& window = open();
    notifications.post(EditorNotifications::guideCreateLaunchShortcutDraft,
                       {{"appName", std::string("Safari")}, {"recommendedHotkey", std::string()}});
    const DataStore& store = *engine->dataStore;
    ASSERT_EQ(store.shortcuts.size(), 1u);
    EXPECT_EQ(store.shortcuts[0].name, "Launch Safari");
    ASSERT_EQ(store.shortcuts[0].actions.size(), 1u);
    const auto action = store.action(store.shortcuts[0].actions[0].actionID);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->pluginClass, "ApplicationShortcut");
    EXPECT_EQ(action->data.at("appName"), AnyCodable("Safari"));
    ASSERT_TRUE(links.activeGuide());
    EXPECT_EQ(links.activeGuide()->shortcutID, store.shortcuts[0].id);
    EXPECT_FALSE(links.activeGuide()->recommendedHotkey);
    EXPECT_EQ(window.shortcutList()->detailShortcutID(), store.shortcuts[0].id.rawValue);
    auto& detail = *window.shortcutDetail();
    EXPECT_TRUE(detail.guideVisible());
    EXPECT_EQ(detail.guideBadge()["stepLabel"], "Step 1 of 3");
    EXPECT_EQ(detail.guideTarget(), "launcherAddButton");
    EXPECT_EQ(engine->editedShortcutID.value(), store.shortcuts[0].id);
}

TEST_F(ShortcutEditingTest, CommandsAreAddedReorderedSwitchedAndRemoved) {
    DataStore store = listStore();
    store.shortcuts[0].actions.push_back({EntityID(99)});  // a command that is gone
    auto& window = open(store);
    auto& detail = detailOf("Mail");
    ASSERT_TRUE(detail.exists());
    EXPECT_EQ(detail.commands()[0].toMap()["name"], "Missing action");
    EXPECT_TRUE(detail.commands()[0].toMap()["missing"].toBool());

    detail.addCommand(0);
    ASSERT_TRUE(detail.commandSheetModel());
    EXPECT_EQ(detail.sheet()->item().toMap()["kind"], "command");
    EXPECT_EQ(detail.selectedCommand(), 1);
    const auto added = engine->dataStore->shortcuts[0].actions[1].actionID;
    EXPECT_EQ(engine->dataStore->action(added)->pluginClass, "KeyboardShortcut");
    detail.sheet()->dismiss();
    dropClosedSheets();
    EXPECT_FALSE(detail.commandSheetModel());

    detail.moveCommand(1, -1);
    EXPECT_EQ(engine->dataStore->shortcuts[0].actions[0].actionID, added);
    EXPECT_EQ(detail.selectedCommand(), 0) << "the selection moves with its command";
    detail.setCommandActive(0, false);
    EXPECT_FALSE(engine->dataStore->shortcuts[0].actions[0].isActive);
    detail.removeCommand(1);
    ASSERT_EQ(engine->dataStore->shortcuts[0].actions.size(), 1u);
    detail.removeCommand(0);
    EXPECT_TRUE(engine->dataStore->shortcuts[0].actions.empty());
    EXPECT_FALSE(engine->dataStore->action(added)) << "the command goes with its reference";

    engine->dataStore.edit([](DataStore& s) { s.nextActionID = 4294967295u; });
    const DataStore before = *engine->dataStore;
    detail.addCommand(0);
    EXPECT_EQ(*engine->dataStore, before);
    EXPECT_EQ(window.alerts()->title(), "Nothing Was Created");
}

TEST_F(ShortcutEditingTest, TheCommandSheetCommitsOnOkAndOnEveryDisappearance) {
    DataStore store = listStore();
    // A typing command that was never given a text.
    store.linkAction({store.nextAction(), "Type", "KeyboardShortcut", {}}, store.shortcuts[0].id);
    open(store);
    int commits = 0, closes = 0;
    const auto sheet = [&] {
        return std::make_unique<ActionEditorSheetModel>(
            ActionEditorSheetModel::Dependencies{engine, loop, loop, [&] { ++commits; },
                                                 [&] { ++closes; }},
            engine->dataStore->actions[0].id);
    };
    auto first = sheet();
    first->ok();
    first->disappeared();
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(closes, 1);
    commits = 0;
    auto second = sheet();
    second->setName("Greeting");
    second->cancel();
    second->disappeared();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(engine->dataStore->actions[0].name, "Greeting") << "edits made stay";

    second->test();
    EXPECT_TRUE(second->testing());
    loop.runUntil([&] { return !second->testing(); }, std::chrono::seconds(10));
    EXPECT_EQ(second->testText(), "No text specified. Enter text in the editor, then click Test.");
}

TEST_F(ShortcutEditingTest, TheDetailViewsSheetsCommitAndStopRecordingWhenTheyClose) {
    DataStore store = listStore();
    store.linkAction({store.nextAction(), "Type", "KeyboardShortcut", {}}, store.shortcuts[0].id);
    open(store);
    auto& detail = detailOf("Mail");
    detail.editCommand(0);
    ASSERT_TRUE(detail.commandSheetModel());
    detail.commandSheetModel()->setName("Renamed");
    detail.commandSheetModel()->cancel();
    loop.runUntilIdle();
    EXPECT_EQ(storedStore().actions[0].name, "Renamed") << "the disappearance committed";
    dropClosedSheets();

    detail.addLauncher(0);
    ASSERT_TRUE(detail.hotkeySheetModel());
    detail.hotkeySheetModel()->recorder()->toggleRecording();
    EXPECT_TRUE(engine->hotkeyRecording().isRecording());
    detail.sheet()->dismiss();
    EXPECT_FALSE(engine->hotkeyRecording().isRecording());
    dropClosedSheets();

    detail.addLauncher(1);
    EXPECT_EQ(detail.sheet()->item().toMap()["kind"], "date");
    EXPECT_TRUE(detail.dateSheetModel());
    detail.addContext();
    EXPECT_EQ(detail.sheet()->item().toMap()["kind"], "addContext");
    EXPECT_EQ(detail.sheet()->item().toMap()["title"], "Add Context");
}

// Cancel in the sheet of a command just added takes it back: the store and
// its file are as they were, counter included. Cancel on an existing
// command keeps it.
TEST_F(ShortcutEditingTest, CancellingANewCommandLeavesTheShortcutAsItWas) {
    open(listStore());
    auto& detail = detailOf("Mail");
    // The file holds the store as the editor shows it.
    engine->save();
    loop.runUntilIdle();
    const DataStore before = *engine->dataStore;
    const std::string file = storedDocument();
    ASSERT_FALSE(file.empty());

    detail.addCommand(0);
    ASSERT_TRUE(detail.commandSheetModel());
    detail.commandSheetModel()->setName("Half made");
    detail.commandSheetModel()->cancel();
    dropClosedSheets();
    loop.advanceBy(platform::seconds(5));
    EXPECT_EQ(*engine->dataStore, before);
    EXPECT_EQ(storedDocument(), file);
    EXPECT_EQ(detail.selectedCommand(), -1);

    detail.addCommand(0);
    detail.commandSheetModel()->ok();
    dropClosedSheets();
    detail.editCommand(0);
    detail.commandSheetModel()->cancel();
    dropClosedSheets();
    EXPECT_EQ(engine->dataStore->shortcuts[0].actions.size(), 1u) << "an existing command stays";
}

// A chord another shortcut already has is named under the recorder while
// the preference asks for it; it can be added all the same.
TEST_F(ShortcutEditingTest, TheHotkeySheetNamesTheShortcutsAChordAlreadyStarts) {
    using ModifierFlag::option;
    constexpr std::int64_t keyK = 40;
    DataStore store = listStore();
    const EntityID taken = store.nextLauncher();
    store.launchers.push_back(Launcher{
        .id = taken, .trigger = HotkeyTrigger{.keycode = keyK, .modifiers = command | option}});
    store.shortcuts[0].launchers.push_back({taken});
    open(store);
    auto& detail = detailOf("Notes");
    detail.addLauncher(0);
    auto* sheet = detail.hotkeySheetModel();
    ASSERT_TRUE(sheet);
    const auto record = [&](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | Qt::AltModifier);
        sheet->recorder()->toggleRecording();
        QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
    };
    const KeyCodeMap keys(std::make_shared<platform::SimulatedKeyboardLayout>());
    EXPECT_EQ(sheet->conflictText(), "") << "nothing recorded yet";
    record(Qt::Key_K);
    EXPECT_EQ(sheet->conflictText().toStdString(),
              keys.displayString(keyK, command | option) + " also starts \u201cMail\u201d.");
    record(Qt::Key_J);
    EXPECT_EQ(sheet->conflictText(), "") << "a free chord";
    engine->dataStore.edit(
        [](DataStore& edited) { edited.preferences->hotkeyConflictAlert = false; });
    record(Qt::Key_K);
    EXPECT_EQ(sheet->conflictText(), "") << "the preference is off";
    sheet->add();
    EXPECT_EQ(engine->dataStore->launchers.size(), 2u) << "kept all the same";
}

TEST_F(ShortcutEditingTest, TheHotkeySheetAddsOneLauncherAndCancelAddsNothing) {
    DataStore store = listStore();
    store.nextLauncherID = 40;
    auto& window = open(store);
    auto& detail = detailOf("Notes");
    const DataStore before = *engine->dataStore;
    detail.addLauncher(0);
    auto* sheet = detail.hotkeySheetModel();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->addEnabled());
    sheet->add();
    EXPECT_EQ(*engine->dataStore, before) << "Add does nothing before keys are recorded";
    sheet->cancel();
    EXPECT_FALSE(detail.sheet()->open());
    EXPECT_EQ(*engine->dataStore, before);
    dropClosedSheets();

    detail.addLauncher(0);
    sheet = detail.hotkeySheetModel();
    // The key reaches the recorder as the window's key events do.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier);
    sheet->recorder()->toggleRecording();
    QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
    EXPECT_TRUE(sheet->addEnabled());
    EXPECT_EQ(sheet->recorder()->displayText(), "Ctrl+Shift+K") << "Shift shows the capital";
    sheet->add();

    const DataStore& after = *engine->dataStore;
    ASSERT_EQ(after.launchers.size(), 1u);
    const Launcher& launcher = after.launchers[0];
    EXPECT_EQ(launcher.id, EntityID(40));
    EXPECT_EQ(after.nextLauncherID, 41u);
    EXPECT_EQ(launcher.trigger,
              TriggerType(HotkeyTrigger{.keycode = 40, .modifiers = shift | command}));
    const auto notes = after.shortcut(EntityID(2));
    ASSERT_EQ(notes->launchers.size(), 1u);
    EXPECT_EQ(notes->launchers[0], (LauncherReference{EntityID(40), true}));
    loop.runUntilIdle();
    EXPECT_EQ(storedStore().launchers.size(), 1u) << "saved at once";
    EXPECT_FALSE(detail.sheet()->open());
    EXPECT_EQ(detail.launchers()[0].toMap()["name"].toString().toStdString().find("Ctrl+Shift+K"),
              0u);

    // The launcher edit sheet's save: an unknown launcher changes nothing.
    const DataStore saved = *engine->dataStore;
    detail.saveLauncher(Launcher{.id = EntityID(77), .trigger = HotkeyTrigger{.keycode = 1}});
    EXPECT_EQ(*engine->dataStore, saved);
    detail.saveLauncher(Launcher{.id = EntityID(40), .trigger = HotkeyTrigger{.keycode = 1}});
    EXPECT_EQ(std::get<HotkeyTrigger>(engine->dataStore->launchers[0].trigger).keycode, 1);
    detail.removeLauncher(0);
    EXPECT_TRUE(engine->dataStore->shortcut(EntityID(2))->launchers.empty());

    // A full launcher counter: nothing is created and the sheet says so.
    dropClosedSheets();
    engine->dataStore.edit([](DataStore& s) { s.nextLauncherID = 4294967295u; });
    const DataStore full = *engine->dataStore;
    detail.addLauncher(0);
    sheet = detail.hotkeySheetModel();
    ASSERT_TRUE(sheet);
    sheet->recorder()->toggleRecording();
    QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
    ASSERT_TRUE(sheet->addEnabled());
    sheet->add();
    EXPECT_TRUE(window.alerts()->visible());
    EXPECT_EQ(window.alerts()->title(), "Nothing Was Created");
    EXPECT_EQ(*engine->dataStore, full);
}

// "Add Context": a name, a condition and the application it watches; Add
// takes the next context identifier, links the context to the shortcut and
// saves at once.
TEST_F(ShortcutEditingTest, TheContextSheetAddsAContextTheShortcutUses) {
    DataStore store = listStore();
    store.nextContextID = 7;
    open(store);
    auto& detail = detailOf("Notes");
    const DataStore before = *engine->dataStore;
    detail.addContext();
    auto* sheet = detail.addContextSheetModel();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->conditions(),
              (QStringList{"Any App Activated", "App Activated", "App Deactivated", "App Running",
                           "App Not Running"}));
    EXPECT_FALSE(sheet->showsApplication());
    EXPECT_FALSE(sheet->addEnabled());
    sheet->add();
    EXPECT_EQ(*engine->dataStore, before) << "no name, no context";
    sheet->setName("Late");
    sheet->cancel();
    EXPECT_FALSE(detail.sheet()->open());
    EXPECT_EQ(*engine->dataStore, before) << "Cancel writes nothing";
    dropClosedSheets();

    detail.addContext();
    sheet = detail.addContextSheetModel();
    EXPECT_EQ(sheet->name(), "") << "every presentation starts empty";
    sheet->setContextType(3);
    EXPECT_TRUE(sheet->showsApplication());
    sheet->chooseApplication();
    ASSERT_EQ(panels.requests().size(), 1u);
    EXPECT_EQ(panels.requests().back().startFolder, "/usr/share/applications");
    panels.cancel();
    EXPECT_EQ(sheet->appPath(), "") << "a cancelled chooser changes nothing";
    sheet->chooseApplication();
    panels.choose("/usr/share/applications/org.gnome.Calculator.desktop");
    EXPECT_EQ(sheet->name(), "org.gnome.Calculator") << "an empty name takes the entry's";
    sheet->setName("Editors");
    sheet->chooseApplication();
    panels.choose("/usr/share/applications/org.gnome.gedit.desktop");
    EXPECT_EQ(sheet->name(), "Editors") << "a name given stays";
    EXPECT_EQ(sheet->appPath(), "/usr/share/applications/org.gnome.gedit.desktop");
    // Back on "Any App Activated" the row hides, and the path is still stored.
    sheet->setContextType(0);
    EXPECT_FALSE(sheet->showsApplication());
    sheet->add();

    const DataStore& after = *engine->dataStore;
    ASSERT_EQ(after.contexts.size(), 2u);
    EXPECT_EQ(after.contexts[1],
              (Context{.id = EntityID(7),
                       .name = "Editors",
                       .contextType = ContextType::anyAppActivated,
                       .applicationPath = "/usr/share/applications/org.gnome.gedit.desktop"}));
    EXPECT_EQ(after.nextContextID, 8u);
    EXPECT_EQ(after.shortcut(EntityID(2))->contexts,
              (std::vector<ContextReference>{{EntityID(7), true}}));
    EXPECT_FALSE(detail.sheet()->open());
    loop.runUntilIdle();
    EXPECT_EQ(storedStore().contexts.size(), 2u) << "saved at once";
    EXPECT_EQ(detail.contexts().size(), 1);
}

TEST_F(ShortcutEditingTest, TheContextSheetTakesAnyNameAndKeepsTheStoreWhole) {
    open(listStore());
    auto& detail = detailOf("Notes");
    struct Case {
        const char* name;
        int condition;
        const char* path;
        std::optional<std::string> storedPath;
    };
    for (const Case& c : {Case{"   ", 0, "", std::nullopt},
                          Case{"Mail front", 1, "/apps/mail.desktop", "/apps/mail.desktop"},
                          Case{"&<b>", 4, "", std::nullopt}}) {
        dropClosedSheets();
        detail.addContext();
        auto* sheet = detail.addContextSheetModel();
        sheet->setName(c.name);
        sheet->setContextType(c.condition);
        sheet->setAppPath(c.path);
        ASSERT_TRUE(sheet->addEnabled()) << c.name;
        sheet->add();
        const Context& added = engine->dataStore->contexts.back();
        EXPECT_EQ(added.name, c.name) << "stored as typed";
        EXPECT_EQ(added.contextType, static_cast<ContextType>(c.condition));
        EXPECT_EQ(added.applicationPath, c.storedPath) << c.name;
        EXPECT_TRUE(added.rules.empty());
        EXPECT_EQ(added.editorRect, std::nullopt);
    }

    // The shortcut leaves the store while the sheet is open: the context is
    // still added, with no reference from any shortcut.
    dropClosedSheets();
    detail.addContext();
    auto* sheet = detail.addContextSheetModel();
    sheet->setName("Orphan");
    engine->dataStore.edit(
        [](DataStore& store) { store.shortcuts.erase(store.shortcuts.begin() + 1); });
    sheet->add();
    EXPECT_EQ(engine->dataStore->contexts.back().name, "Orphan");
    for (const auto& shortcut : engine->dataStore->shortcuts)
        for (const auto& reference : shortcut.contexts)
            EXPECT_NE(reference.contextID, engine->dataStore->contexts.back().id);
    dropClosedSheets();

    // A full counter: nothing is created and the sheet says so.
    auto& notes = detailOf("Mail");
    engine->dataStore.edit([](DataStore& store) { store.nextContextID = 4294967295u; });
    const DataStore full = *engine->dataStore;
    notes.addContext();
    notes.addContextSheetModel()->setName("Too many");
    notes.addContextSheetModel()->add();
    EXPECT_EQ(*engine->dataStore, full);
    EXPECT_TRUE(view->alerts()->visible());
    EXPECT_TRUE(notes.sheet()->open());
}

}  // namespace
}  // namespace qivra::editor
