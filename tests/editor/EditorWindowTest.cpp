#include <gtest/gtest.h>

#include <thread>

#include "editor/shell/AppVersion.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/HelpTargets.h"
#include "tests/editor/EditorWindowFixture.h"

namespace qivra::editor {
namespace {

using testing::EditorWindowFixture;

std::vector<std::string> keys(const std::vector<SidebarSelection>& order) {
    std::vector<std::string> out;
    for (const auto& selection : order)
        out.push_back(selectionKey(selection));
    return out;
}

class EditorWindowTest : public EditorWindowFixture {};

TEST_F(EditorWindowTest, ANewWindowShowsAllShortcutsAndNothingElse) {
    auto& window = open();
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::showAllItems());
    EXPECT_EQ(window.tab(), MainTab::shortcuts);
    EXPECT_EQ(window.displayedAux(), std::nullopt);
    EXPECT_FALSE(window.alerts()->visible());
    EXPECT_FALSE(window.contextSheet()->open());
    EXPECT_EQ(window.footerContextLabel(), "All Applications");
    EXPECT_FALSE(window.footerContextAccent());
    EXPECT_EQ(window.searchPlaceholder(), "Search shortcuts, actions...");
}

TEST_F(EditorWindowTest, OpenEditorRequestsSelectOnlyTheLogOrSecurityByExactName) {
    auto& window = open();
    notifications.post(EditorNotifications::openEditorRequested, {{"auxSection", "log"}});
    EXPECT_EQ(window.selectedAux(), AuxSection::log);
    EXPECT_EQ(window.displayedAux(), std::nullopt) << "the pane follows one turn later";
    loop.runUntilIdle();
    EXPECT_EQ(window.displayedAux(), AuxSection::log);

    const std::vector<platform::UserInfo> ignored{
        {{"auxSection", "Log"}}, {{"auxSection", "coach"}}, {{"auxSection", 3}}, {}};
    for (const auto& info : ignored) {
        notifications.post(EditorNotifications::openEditorRequested, info);
        loop.runUntilIdle();
        EXPECT_EQ(window.selectedAux(), AuxSection::log);
    }
    notifications.post(EditorNotifications::openEditorRequested, {{"auxSection", "security"}});
    EXPECT_EQ(window.selectedAux(), AuxSection::security);
}

TEST_F(EditorWindowTest, APendingEditorLinkIsTakenOnceAndAsksForItsDraftNextTurn) {
    auto& window = open();
    const auto drafts = record(EditorNotifications::guideCreateLaunchShortcutDraft);
    window.select(SidebarSelection::area(AuxSection::log));
    window.setTab(MainTab::palettes);
    links.queue(EditorDeepLinkCommand{"Mail", std::nullopt});
    notifications.post(EditorNotifications::openEditorRequested, {{"auxSection", "log"}});
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::showAllItems());
    EXPECT_EQ(window.tab(), MainTab::shortcuts);
    EXPECT_TRUE(drafts->empty());
    loop.runUntilIdle();
    ASSERT_EQ(drafts->size(), 1u);
    EXPECT_EQ(platform::textValue(drafts->front(), "appName"), "Mail");
    EXPECT_EQ(platform::textValue(drafts->front(), "recommendedHotkey"), "");
    EXPECT_EQ(window.displayedAux(), std::nullopt) << "the log was no longer selected";

    notifications.post(EditorNotifications::openEditorRequested);
    loop.runUntilIdle();
    EXPECT_EQ(drafts->size(), 1u);
}

TEST_F(EditorWindowTest, ALinkWaitingWhenTheWindowOpensIsTaken) {
    links.queue(EditorDeepLinkCommand{"Files", "⌃⌥F"});
    const auto drafts = record(EditorNotifications::guideCreateLaunchShortcutDraft);
    open();
    loop.runUntilIdle();
    ASSERT_EQ(drafts->size(), 1u);
    EXPECT_EQ(platform::textValue(drafts->front(), "recommendedHotkey"), "⌃⌥F");
    EXPECT_EQ(links.pendingCommand(), std::nullopt);
}

TEST_F(EditorWindowTest, AskCoachTrimsAndSendsThePromptAfterATenthOfASecond) {
    auto& window = open();
    const auto prompts = record(EditorNotifications::coachPromptRequested);
    window.askCoach(QString::fromUtf8("  \n\u00a0\u3000"));  // no-break and ideographic spaces
    loop.advanceBy(platform::seconds(1));
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::showAllItems());
    EXPECT_TRUE(prompts->empty());

    window.askCoach(" hi ");
    EXPECT_EQ(window.selectedAux(), AuxSection::coach);
    loop.advanceBy(platform::seconds(0.09));
    EXPECT_TRUE(prompts->empty());
    loop.advanceBy(platform::seconds(0.02));
    ASSERT_EQ(prompts->size(), 1u);
    EXPECT_EQ(platform::textValue(prompts->front(), "prompt"), "hi");
    EXPECT_EQ(window.displayedAux(), AuxSection::coach);
}

TEST_F(EditorWindowTest, SelectingAnAreaSwitchesThePaneOnlyIfStillSelectedNextTurn) {
    auto& window = open();
    window.select(SidebarSelection::area(AuxSection::teach));
    window.select(SidebarSelection::area(AuxSection::canvas));
    loop.runUntilIdle();
    EXPECT_EQ(window.displayedAux(), AuxSection::canvas);
    window.select(SidebarSelection::area(AuxSection::speech));
    window.select(SidebarSelection::universal());
    EXPECT_EQ(window.displayedAux(), std::nullopt) << "any other entry clears the pane at once";
    loop.runUntilIdle();
    EXPECT_EQ(window.displayedAux(), std::nullopt);

    notifications.post("qvShowCanvasSection");
    EXPECT_EQ(window.selectedAux(), AuxSection::canvas);
}

// The areas and Save & Activate carry pointer help: what the pointer is
// over reaches the pointer-help centre, which the coach asks.
TEST_F(EditorWindowTest, ThePointerHelpCentreHearsWhichShownTargetThePointerIsOver) {
    auto& window = open();
    window.pointerHelpHovered("area.shortcuts", true);
    ASSERT_TRUE(pointerHelp.currentTarget());
    EXPECT_EQ(*pointerHelp.currentTarget(), workspaceHelpTarget(MainTab::shortcuts));
    // Straight onto Save & Activate: the list's leave may come after its enter.
    window.pointerHelpHovered("control.save-and-activate", true);
    window.pointerHelpHovered("area.shortcuts", false);
    ASSERT_TRUE(pointerHelp.currentTarget());
    EXPECT_EQ(pointerHelp.currentTarget()->summary,
              "This writes your current changes and reloads the engine so they become live.");
    window.pointerHelpHovered("control.save-and-activate", false);
    EXPECT_FALSE(pointerHelp.currentTarget());
    const auto left = pointerHelp.focus(1.8, loop.now());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->state, PointerHelpFocus::State::recent);
    EXPECT_EQ(left->target.coachPrompt, "Explain what Save & Activate does in Qivra");

    // Only targets the window shows: not another tab's list, not a hidden pane.
    for (const char* hidden : {"area.menus", "area.log", "area.unknown", ""})
        window.pointerHelpHovered(hidden, true);
    EXPECT_FALSE(pointerHelp.currentTarget());
    window.setTab(MainTab::menus);
    window.select(SidebarSelection::area(AuxSection::log));
    loop.runUntilIdle();
    for (const auto& shown :
         {workspaceHelpTarget(MainTab::menus), auxHelpTarget(AuxSection::log)}) {
        window.pointerHelpHovered(QString::fromStdString(shown.identifier), true);
        EXPECT_EQ(pointerHelp.currentTarget(), shown);
    }
}

TEST_F(EditorWindowTest, TheResidentPanelFollowsGuideSignsAndTheSelection) {
    auto& window = open();
    EXPECT_FALSE(window.residentPanelVisible());
    defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, true);
    EXPECT_TRUE(window.residentPanelVisible());
    for (const auto& [area, shown] : {std::pair{AuxSection::log, true},
                                      {AuxSection::coach, false},
                                      {AuxSection::speech, false},
                                      {AuxSection::security, true}}) {
        window.select(SidebarSelection::area(area));
        EXPECT_EQ(window.residentPanelVisible(), shown) << auxSectionName(area);
    }
}

// A shortcut "Mail" with a launcher, and "Draft" without one.
DataStore guideStore() {
    DataStore store;
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Mail"});
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 46, .modifiers = 0x100000}},
                       1);
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Draft"});
    return store;
}

TEST_F(EditorWindowTest, SaveAndActivateCommitsAndRestartsTheEngineOnce) {
    auto& window = open(guideStore());
    ASSERT_TRUE(*engine->isRunning);
    std::vector<bool> running;
    const auto subscription =
        engine->isRunning.stream().subscribe([&](bool value) { running.push_back(value); });
    engine->dataStore.edit([](DataStore& store) { store.shortcuts[1].name = "Renamed"; });

    window.saveAndActivate();
    loop.runUntilIdle();
    EXPECT_EQ(running, (std::vector<bool>{false, true}));
    EXPECT_EQ(storedStore().shortcuts[1].name, "Renamed");

    engine->stop();
    running.clear();
    notifications.post(EditorNotifications::saveAndActivateRequested);
    loop.runUntilIdle();
    EXPECT_EQ(running, (std::vector<bool>{true})) << "a stopped engine is only started";
    EXPECT_EQ(window.engineLabel(), "Stop Engine");
    EXPECT_EQ(window.engineHelp(), "Engine is running — click to stop");
    window.toggleEngine();
    EXPECT_EQ(window.engineLabel(), "Start Engine");
    EXPECT_EQ(window.engineHelp(), "Engine is stopped — click to start");
    engine->isRunning.stream().unsubscribe(subscription);
}

TEST_F(EditorWindowTest, SaveAndActivateEndsOnlyAGuideWhoseShortcutHasALauncher) {
    auto& window = open(guideStore());
    const auto updates = record(EditorNotifications::editorGuideUpdated);

    links.activateGuide({2, "Draft", std::nullopt});
    EXPECT_FALSE(window.guideStepCondition());
    window.saveAndActivate();
    EXPECT_EQ(window.activeEditorGuide(), links.activeGuide());
    EXPECT_TRUE(links.activeGuide().has_value()) << "no launcher yet";

    links.activateGuide({9, "Gone", std::nullopt});
    window.saveAndActivate();
    EXPECT_TRUE(links.activeGuide().has_value()) << "its shortcut is gone";

    links.activateGuide({1, "Mail", std::nullopt});
    EXPECT_TRUE(window.guideStepCondition());
    window.saveAndActivate();
    EXPECT_EQ(links.activeGuide(), std::nullopt);
    EXPECT_EQ(window.activeEditorGuide(), std::nullopt);
    EXPECT_FALSE(window.guideStepCondition());
    EXPECT_EQ(updates->size(), 4u);
}

// c1 and c2 in front, c3 running, u universal; stored in a mixed order.
DataStore sidebarStore() {
    DataStore store;
    const auto add = [&](std::string name, ContextType type) {
        store.contexts.push_back(
            Context{.id = store.nextContext(), .name = std::move(name), .contextType = type});
    };
    add("u", ContextType::anyAppActivated);
    add("c1", ContextType::appActivated);
    add("c3", ContextType::appRunning);
    add("c2", ContextType::appActivated);
    return store;
}

TEST_F(EditorWindowTest, TheSidebarListsContextsByTypeInStoreOrder) {
    auto& window = open(sidebarStore());
    EXPECT_EQ(keys(window.sidebarSelectionOrder()),
              (std::vector<std::string>{"showAllItems", "universal", "context:2", "context:4",
                                        "context:3", "context:1"}));
    EXPECT_EQ(window.contextsCountText(), "4 contexts");

    std::vector<std::string> titles;
    for (const auto& row : static_cast<SidebarListModel*>(window.sidebarRows())->rows())
        titles.push_back(row.title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Contexts", "Show All Items", "Universal (all contexts)",
                                        "Application in Front (2)", "Application Running (1)", "u",
                                        "System", "Activity Log", "AI Coach", "Speech", "Teach",
                                        "Skills", "AI Canvas", "Security"}))
        << "groups start collapsed";
    window.toggleGroup(static_cast<int>(ContextType::appActivated));
    const auto& rows = static_cast<SidebarListModel*>(window.sidebarRows())->rows();
    EXPECT_EQ(rows[4].title, "c1");
    EXPECT_EQ(rows[5].title, "c2");
    EXPECT_EQ(rows[4].symbol, "app.fill");
    EXPECT_EQ(rows[10].preferencesTab, PreferencesTab::coach) << rows[10].title;
}

TEST_F(EditorWindowTest, TheSidebarAfterStoreEditsEqualsOneBuiltAnew) {
    auto& window = open(sidebarStore());
    window.toggleGroup(static_cast<int>(ContextType::appRunning));
    const auto& model = *static_cast<SidebarListModel*>(window.sidebarRows());
    std::vector<int> changedRows;
    QObject::connect(
        &model, &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& from, const QModelIndex&) { changedRows.push_back(from.row()); });
    const auto edit = [&](const std::function<void(DataStore&)>& change) {
        engine->dataStore.edit(change);
        return sidebarRows(
            *engine->dataStore, {ContextType::appRunning},
            [&](const std::string& path) { return workspace.iconName(path).value_or(""); });
    };
    auto fresh = edit([](DataStore& store) { store.contexts[2].name = "c3 renamed"; });
    EXPECT_EQ(model.rows(), fresh);
    ASSERT_EQ(changedRows.size(), 1u) << "only the renamed row";
    EXPECT_EQ(model.rows()[static_cast<std::size_t>(changedRows[0])].title, "c3 renamed");

    fresh = edit([](DataStore& store) { store.contexts[1].name = "hidden"; });
    EXPECT_EQ(model.rows(), fresh);
    EXPECT_EQ(changedRows.size(), 1u) << "a row in a closed group is not shown";

    fresh = edit([](DataStore& store) { store.contexts[0].contextType = ContextType::appRunning; });
    EXPECT_EQ(model.rows(), fresh) << "a type change moves the row into a group";
    fresh = edit([](DataStore& store) { store.contexts.erase(store.contexts.begin() + 1); });
    EXPECT_EQ(model.rows(), fresh);
    EXPECT_EQ(window.contextsCountText(), "3 contexts");
}

TEST_F(EditorWindowTest, DeletingAContextSelectsTheEntryAboveAndSaves) {
    auto& window = open(sidebarStore());
    window.select(SidebarSelection::area(AuxSection::log));
    EXPECT_FALSE(window.deleteContextEnabled());
    window.deleteContext(2);  // c1, the first listed
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::universal());
    loop.runUntilIdle();
    EXPECT_EQ(storedStore().contexts.size(), 3u) << "saved at once";

    window.select(SidebarSelection::context(3));
    EXPECT_TRUE(window.deleteContextEnabled());
    window.deleteSelectedContext();  // c3 follows c2 in the order
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::context(4));
    loop.runUntilIdle();
    EXPECT_EQ(storedStore().contexts.size(), 2u);
    EXPECT_EQ(window.contextsCountText(), "2 contexts");

    window.select(SidebarSelection::universal());
    EXPECT_FALSE(window.deleteContextEnabled());
    window.deleteContext(1);
    EXPECT_EQ(window.contextsCountText(), "1 context");
}

TEST_F(EditorWindowTest, DeletingTheSecondContextSelectsTheFirst) {
    auto& window = open(sidebarStore());
    window.deleteContext(4);
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::context(2));
}

TEST_F(EditorWindowTest, AddingAContextSelectsItWithoutSaving) {
    auto& window = open();
    const std::string before = storedDocument();
    window.addContextOfItem(2);
    window.addContextOfItem(2);
    const auto& contexts = engine->dataStore->contexts;
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(contexts[1].name, "app running");
    EXPECT_EQ(contexts[1].contextType, ContextType::appRunning);
    EXPECT_EQ(contexts[1].id, EntityID(contexts[0].id.rawValue + 1));
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::context(contexts[1].id));
    EXPECT_EQ(window.footerContextLabel(), "Context: app running");
    EXPECT_TRUE(window.footerContextAccent());
    loop.advanceBy(platform::seconds(2));
    EXPECT_EQ(storedDocument(), before);
}

TEST_F(EditorWindowTest, EditUniversalContextCreatesOneOnlyWhenNoneExists) {
    auto& window = open();
    const auto counter = engine->dataStore->nextContextID;
    window.editUniversalContext();
    ASSERT_EQ(engine->dataStore->contexts.size(), 1u);
    EXPECT_EQ(engine->dataStore->contexts[0].name, "Universal");
    EXPECT_EQ(engine->dataStore->nextContextID, counter + 1);
    EXPECT_TRUE(window.contextSheet()->open());
    EXPECT_EQ(window.contextSheet()->item().toUInt(), counter);
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::showAllItems());
    window.contextSheet()->dismiss();

    engine->dataStore.edit([](DataStore& store) {
        store.contexts.insert(
            store.contexts.begin(),
            Context{.id = 40, .name = "Mail", .contextType = ContextType::appRunning});
        store.contexts.push_back(Context{.id = 41, .name = "Second"});
    });
    window.editUniversalContext();
    EXPECT_EQ(window.contextSheet()->item().toUInt(), counter) << "the first universal one";
    EXPECT_EQ(engine->dataStore->contexts.size(), 3u);
}

TEST_F(EditorWindowTest, ContextsAtTheLastIdentifierAreRefusedWithAnAlert) {
    DataStore store;
    store.nextContextID = 4294967295u;
    auto& window = open(store);
    window.addContextOfItem(0);
    window.alerts()->answer(0);
    window.editUniversalContext();
    EXPECT_TRUE(window.alerts()->visible());
    EXPECT_NE(window.alerts()->message().toStdString().find("identifiers"), std::string::npos);
    EXPECT_TRUE(engine->dataStore->contexts.empty());
    EXPECT_FALSE(window.contextSheet()->open());
}

TEST_F(EditorWindowTest, ItemCommandsSwitchToAllItemsFirstAndRunOneTurnLater) {
    auto& window = open(sidebarStore());
    const auto deletes = record(EditorNotifications::deleteSelected);
    window.select(SidebarSelection::context(2));
    window.runItemCommand("delete");
    EXPECT_EQ(window.selectedSidebarItem(), SidebarSelection::showAllItems());
    EXPECT_TRUE(deletes->empty());
    loop.runUntilIdle();
    EXPECT_EQ(deletes->size(), 1u);

    window.select(SidebarSelection::area(AuxSection::log));
    loop.runUntilIdle();
    ASSERT_EQ(window.displayedAux(), AuxSection::log);
    const auto edits = record(EditorNotifications::editSelected);
    window.runItemCommand("edit");
    EXPECT_EQ(window.displayedAux(), std::nullopt);
    loop.runUntilIdle();
    EXPECT_EQ(edits->size(), 1u);

    const auto duplicates = record(EditorNotifications::duplicateSelected);
    window.runItemCommand("duplicate");
    EXPECT_EQ(duplicates->size(), 1u) << "on Show All Items at once";
}

TEST_F(EditorWindowTest, TheItemWordAndHelpFollowTheTab) {
    auto& window = open();
    EXPECT_EQ(window.itemWord(), "shortcut");
    EXPECT_EQ(window.importHelp(), "Import shortcuts from a .qvex or .json file");
    EXPECT_EQ(window.exportHelp(), "Export selected shortcuts");
    window.setSelectedTab(1);
    EXPECT_EQ(window.itemWord(), "menu");
    EXPECT_EQ(window.importHelp(), "Import Qivra data");
    EXPECT_EQ(window.exportHelp(), "Export Qivra data");
    EXPECT_EQ(window.searchPlaceholder(), "Search menus...");
    window.setSelectedTab(3);
    EXPECT_EQ(window.tab(), MainTab::menus);
    EXPECT_EQ(window.workspaceHelpTarget()["identifier"].toString(), "area.menus");
}

TEST_F(EditorWindowTest, CreateMakesTheItemOfTheTabInMemoryWithTheUsersDefaults) {
    DataStore store;
    store.nextShortcutID = 7;
    store.preferences->defaultShortcutUntilStopped = false;
    store.preferences->defaultShortcutRepeatCount = 3;
    store.preferences->defaultShortcutPause = 0.5;
    auto& window = open(store);
    const std::string before = storedDocument();
    window.runItemCommand("create");
    ASSERT_EQ(engine->dataStore->shortcuts.size(), 1u);
    const Shortcut& made = engine->dataStore->shortcuts[0];
    EXPECT_EQ(made.id, EntityID(7));
    EXPECT_EQ(made.name, "New Shortcut");
    EXPECT_TRUE(made.isActive);
    EXPECT_EQ(made.repeatCount, 3);
    EXPECT_FLOAT_EQ(made.repeatPause, 0.5f);
    EXPECT_EQ(engine->dataStore->nextShortcutID, 8u);

    window.setTab(MainTab::palettes);
    window.runItemCommand("create");
    ASSERT_EQ(engine->dataStore->palettes.size(), 1u);
    EXPECT_EQ(engine->dataStore->palettes[0].name, "New Palette");
    loop.advanceBy(platform::seconds(2));
    EXPECT_EQ(storedDocument(), before) << "nothing is saved";
}

// "+" and Ctrl+N: the new shortcut is the selected row with its name to
// edit, even when the search or a context would hide it; the footer counts
// what the list shows.
TEST_F(EditorWindowTest, ANewShortcutIsSelectedAndNamedUnderAnyFilter) {
    DataStore store;
    store.contexts.push_back(Context{.id = store.nextContext(), .name = "Mail"});
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Sort mail"});
    store.shortcuts.back().actions.resize(2);
    store.shortcuts.back().launchers.resize(1);
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Backup"});
    store.shortcuts.back().actions.resize(3);
    auto& window = open(store);
    int nameRequests = 0;
    QObject::connect(window.shortcutDetail(), &ShortcutDetailViewModel::focusNameRequested,
                     [&] { ++nameRequests; });
    const auto footer = [&] {
        return (window.shortcutsCountText() + ", " + window.commandsCountText() + ", " +
                window.launchersCountText())
            .toStdString();
    };
    EXPECT_EQ(footer(), "2 shortcuts, 5 commands, 1 launcher");
    window.setSearchText("MAIL");
    EXPECT_EQ(footer(), "1 shortcut, 2 commands, 1 launcher");

    const struct {
        const char* how;
        std::function<void()> create;
    } ways[] = {{"Ctrl+N",
                 [&] {
                     window.runItemCommand("create");
                     loop.runUntilIdle();
                 }},
                {"+", [&] { window.shortcutList()->newShortcut(); }}};
    for (const auto& way : ways) {
        window.setSearchText("mail");
        window.select(SidebarSelection::context(1));
        const int asked = nameRequests;
        way.create();
        const auto& made = engine->dataStore->shortcuts.back();
        EXPECT_EQ(made.name, "New Shortcut") << way.how;
        EXPECT_EQ(window.shortcutList()->detailShortcutID(), made.id.rawValue) << way.how;
        EXPECT_EQ(window.shortcutList()->visibleIDs().back(), made.id) << way.how;
        EXPECT_EQ(window.searchText(), "") << way.how;
        EXPECT_FALSE(window.footerContextAccent()) << way.how;
        EXPECT_EQ(nameRequests, asked + 1) << way.how;
    }
    EXPECT_EQ(footer(), "4 shortcuts, 5 commands, 1 launcher");

    // A search that shows the new shortcut stays.
    window.setSearchText("new");
    window.shortcutList()->newShortcut();
    EXPECT_EQ(window.searchText(), "new");
    EXPECT_EQ(window.shortcutList()->count(), 3);
}

// An edit of the store: the footer counts the commands and launchers of
// the shortcuts the list then shows, and only those.
TEST_F(EditorWindowTest, TheFooterCountsFollowAnEditOfTheShortcutsShown) {
    DataStore store;
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Sort mail"});
    store.shortcuts.back().actions.resize(2);
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Backup"});
    store.shortcuts.back().actions.resize(3);
    store.shortcuts.back().launchers.resize(1);
    auto& window = open(store);
    window.setSearchText("mail");
    const auto footer = [&] {
        return (window.shortcutsCountText() + ", " + window.commandsCountText() + ", " +
                window.launchersCountText())
            .toStdString();
    };
    const struct {
        const char* edit;
        std::function<void(DataStore&)> change;
        const char* footer;
    } edits[] = {
        {"a command added to the one shown",
         [](DataStore& edited) { edited.shortcuts[0].actions.resize(4); },
         "1 shortcut, 4 commands, 0 launchers"},
        {"a launcher added to the one shown",
         [](DataStore& edited) { edited.shortcuts[0].launchers.resize(2); },
         "1 shortcut, 4 commands, 2 launchers"},
        {"the hidden one edited", [](DataStore& edited) { edited.shortcuts[1].actions.resize(7); },
         "1 shortcut, 4 commands, 2 launchers"},
        {"the hidden one renamed into the search",
         [](DataStore& edited) { edited.shortcuts[1].name = "Mail backup"; },
         "2 shortcuts, 11 commands, 3 launchers"},
        {"the first one deleted",
         [](DataStore& edited) { edited.shortcuts.erase(edited.shortcuts.begin()); },
         "1 shortcut, 7 commands, 1 launcher"},
    };
    for (const auto& step : edits) {
        engine->dataStore.edit(step.change);
        loop.runUntilIdle();
        EXPECT_EQ(footer(), step.footer) << step.edit;
    }
    window.setSearchText("");
    EXPECT_EQ(footer(), "1 shortcut, 7 commands, 1 launcher");
}

TEST_F(EditorWindowTest, CreateAtTheLastShortcutIdentifierChangesNothing) {
    DataStore store;
    store.nextShortcutID = 4294967295u;
    auto& window = open(store);
    const DataStore before = *engine->dataStore;
    window.runItemCommand("create");
    EXPECT_EQ(*engine->dataStore, before);
    EXPECT_TRUE(window.alerts()->visible());
}

TEST_F(EditorWindowTest, TheFooterCountsAndNamesTheContext) {
    DataStore store;
    store.contexts.push_back(Context{.id = store.nextContext(), .name = "Mail"});
    auto& window = open(store);
    EXPECT_EQ(window.shortcutsCountText(), "0 shortcuts");
    EXPECT_EQ(window.commandsCountText(), "0 commands");
    EXPECT_EQ(window.launchersCountText(), "0 launchers");
    window.select(SidebarSelection::context(1));
    EXPECT_EQ(window.footerContextLabel(), "Context: Mail");
    EXPECT_TRUE(window.footerContextAccent());
    window.select(SidebarSelection::context(99));
    EXPECT_EQ(window.footerContextLabel(), "All Applications");
    EXPECT_TRUE(window.footerContextAccent());
    window.select(SidebarSelection::area(AuxSection::log));
    EXPECT_EQ(window.footerContextLabel(), "");
    window.select(SidebarSelection::universal());
    EXPECT_EQ(window.footerContextLabel(), "All Applications");
    EXPECT_FALSE(window.footerContextAccent());
    EXPECT_EQ(window.versionLabel().toStdString(), appVersionLabel());
}

TEST_F(EditorWindowTest, TheImportResultMessageStaysAfterItsAlertCloses) {
    auto& window = open();
    EXPECT_FALSE(window.handleFileDrop({}));
    EXPECT_FALSE(window.alerts()->visible());
    EXPECT_TRUE(window.handleFileDrop({QUrl::fromLocalFile("/tmp/notes.txt")}));
    EXPECT_EQ(window.alerts()->title(), "Import Result");
    const QString refused = "Only .qvex, .tnex, and .json files can be imported.";
    EXPECT_EQ(window.importMessage(), refused);
    window.alerts()->answer(0);
    EXPECT_FALSE(window.alerts()->visible());
    EXPECT_EQ(window.importMessage(), refused) << "the message stays";
}

TEST_F(EditorWindowTest, GearButtonsOpenPreferencesOnTheirTab) {
    startEngine({});
    windows.setActivationPolicy(platform::ActivationPolicy::Accessory);
    router.open(PreferencesTab::speech);  // before any window: the application only
    EXPECT_EQ(defaults.integerValue(AppPreferenceKeys::selectedPreferencesTab), 6);
    EXPECT_EQ(preferencesShown, 0);
    EXPECT_EQ(windows.activationPolicy(), platform::ActivationPolicy::Regular);

    view = makeViewModel();
    view->appeared();
    view->openPreferencesTab(static_cast<int>(PreferencesTab::coach));
    EXPECT_EQ(defaults.integerValue(AppPreferenceKeys::selectedPreferencesTab), 7);
    EXPECT_EQ(preferencesShown, 1);
    view.reset();
    router.open(PreferencesTab::general);
    EXPECT_EQ(preferencesShown, 2) << "the opener stays after the window closed";
}

TEST_F(EditorWindowTest, TheHelpPopupsFollowTheSettingWrittenAnywhere) {
    auto& window = open();
    int redrawn = 0;
    QObject::connect(&window, &editor::EditorViewModel::changed, [&] { ++redrawn; });
    defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, true);
    EXPECT_TRUE(window.showGuideSigns());
    EXPECT_EQ(redrawn, 1) << "written on the main thread: at once";
    std::thread([this] {
        defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, false);
    }).join();
    EXPECT_EQ(redrawn, 1) << "written elsewhere: on the main queue";
    loop.runUntilIdle();
    EXPECT_EQ(redrawn, 2);
    EXPECT_FALSE(window.showGuideSigns());
    defaults.setValue("qvSomethingElse", true);
    EXPECT_EQ(redrawn, 2);
}

TEST(EditorSidebarRows, ApplicationNamesComeFromThePath) {
    EXPECT_EQ(applicationName("/usr/share/applications/org.gnome.Evolution.desktop"),
              "org.gnome.Evolution");
    EXPECT_EQ(applicationName("Mail"), "Mail");
    EXPECT_EQ(applicationName(std::string("/")), "");
    EXPECT_EQ(applicationName(std::string("")), "");
    EXPECT_EQ(applicationName(std::nullopt), "");

    DataStore store;
    store.contexts.push_back(Context{.id = 1, .name = "Slash", .applicationPath = "/"});
    store.contexts.push_back(Context{.id = 2, .name = "Mail", .applicationPath = "/opt/Mail"});
    const auto rows = sidebarRows(store, {}, [](const std::string& path) {
        return path == "/opt/Mail" ? std::string("mail-client") : std::string();
    });
    EXPECT_EQ(rows[3].subtitle, "");
    EXPECT_EQ(rows[3].symbol, "app.dashed");
    EXPECT_EQ(rows[3].applicationIcon, "");
    EXPECT_EQ(rows[4].subtitle, "Mail");
    EXPECT_EQ(rows[4].applicationIcon, "mail-client");
}

// Edits one after another to sidebarStore(): each either changes only its
// own rows (how many) or changes the groups (nothing: built anew).
TEST(EditorSidebarRows, EditsChangeOnlyTheirOwnRowsAndEqualAFreshBuild) {
    struct Step {
        const char* what;
        std::function<void(DataStore&)> edit;
        std::optional<std::size_t> rowsChanged;
    };
    const auto context = [](DataStore& store, std::uint32_t id) -> Context& {
        for (auto& context : store.contexts)
            if (context.id == EntityID(id)) return context;
        throw std::logic_error("no such context");
    };
    const std::vector<Step> steps{
        {"rename a shown row", [&](DataStore& store) { context(store, 2).name = "front one"; }, 1},
        {"rename in a closed group", [&](DataStore& store) { context(store, 3).name = "r"; }, 0},
        {"an application",
         [&](DataStore& store) { context(store, 2).applicationPath = "/a/M.desktop"; }, 1},
        {"same name and application", [](DataStore&) {}, 0},
        {"an application in a closed group",
         [&](DataStore& store) { context(store, 3).applicationPath = "/a/R.desktop"; }, 0},
        {"the universal one renamed and given an application",
         [&](DataStore& store) {
             context(store, 1).name = "everywhere";
             context(store, 1).applicationPath = "/b/U.desktop";
         },
         1},
        {"application removed",
         [&](DataStore& store) { context(store, 2).applicationPath.reset(); }, 1},
        {"type changed",
         [&](DataStore& store) { context(store, 3).contextType = ContextType::appActivated; },
         std::nullopt},
        {"added", [](DataStore& store) { store.contexts.push_back(Context{.id = 9, .name = "n"}); },
         std::nullopt},
        {"moved",
         [](DataStore& store) { std::swap(store.contexts.front(), store.contexts.back()); },
         std::nullopt},
        {"removed", [](DataStore& store) { store.contexts.pop_back(); }, std::nullopt},
        {"renamed after the rebuild", [&](DataStore& store) { context(store, 4).name = "c2'"; }, 1},
    };
    const ApplicationIconLookup icon = [](const std::string& path) { return "icon" + path; };
    const std::set<ContextType> expanded{ContextType::appActivated};
    DataStore store = sidebarStore();
    auto rows = sidebarRows(store, expanded, icon);
    auto slots = sidebarContextSlots(store, rows);
    for (const auto& step : steps) {
        step.edit(store);
        const auto changed = refreshSidebarContextRows(rows, slots, store, icon);
        EXPECT_EQ(changed ? std::optional(changed->size()) : std::nullopt, step.rowsChanged)
            << step.what;
        if (!changed) {
            rows = sidebarRows(store, expanded, icon);
            slots = sidebarContextSlots(store, rows);
        }
        EXPECT_EQ(rows, sidebarRows(store, expanded, icon)) << step.what;
        EXPECT_EQ(slots, sidebarContextSlots(store, rows)) << step.what;
    }
}

TEST(EditorSidebarRows, ContextsSharingAnIdentifierAreAlwaysBuiltAnew) {
    DataStore store;
    store.contexts.push_back(Context{.id = 5, .name = "a"});
    store.contexts.push_back(Context{.id = 5, .name = "b"});
    auto rows = sidebarRows(store, {}, {});
    auto slots = sidebarContextSlots(store, rows);
    store.contexts[1].name = "c";
    EXPECT_EQ(refreshSidebarContextRows(rows, slots, store, {}), std::nullopt);
}

TEST(EditorSidebarRows, SelectionKeysReadBack) {
    for (const auto& selection :
         {SidebarSelection::showAllItems(), SidebarSelection::universal(),
          SidebarSelection::context(4294967295u), SidebarSelection::area(AuxSection::teach)})
        EXPECT_EQ(selectionFromKey(selectionKey(selection)), selection);
    for (const char* bad : {"", "context:", "context:x", "context:4294967296", "Log"})
        EXPECT_EQ(selectionFromKey(bad), std::nullopt) << bad;
}

TEST(EditorSidebarRows, TheOnlyContextDeletedSelectsTheEntryAfterOrAllItems) {
    EXPECT_EQ(
        selectionAfterDeleting({SidebarSelection::context(1), SidebarSelection::universal()}, 1),
        SidebarSelection::universal());
    EXPECT_EQ(selectionAfterDeleting({SidebarSelection::context(1)}, 1),
              SidebarSelection::showAllItems());
    EXPECT_EQ(selectionAfterDeleting({SidebarSelection::universal()}, 1),
              SidebarSelection::showAllItems());
}

TEST(AppVersion, TheLabelCarriesTheBuildOnlyWhenThereIsOne) {
    EXPECT_EQ(versionLabel("1.2.3", ""), "v. 1.2.3");
    EXPECT_EQ(versionLabel("1.2.3", "45"), "v. 1.2.3 (45)");
    EXPECT_EQ(appVersionLabel().rfind("v. " QIVRA_TEST_PROJECT_VERSION, 0), 0u);
}

}  // namespace
}  // namespace qivra::editor
