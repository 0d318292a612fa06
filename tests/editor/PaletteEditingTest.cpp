#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <limits>

#include "editor/menus/CommandCatalogue.h"
#include "editor/menus/MenuLauncherEntries.h"
#include "editor/palettes/LocationPicking.h"
#include "editor/palettes/PaletteDetailViewModel.h"
#include "editor/palettes/PaletteListViewModel.h"
#include "editor/palettes/PaletteSummaries.h"
#include "editor/shell/EditorNotifications.h"
#include "platform/sim/SimLocationOverlay.h"
#include "platform/sim/SimScreen.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/QmlWindows.h"
#include "tests/support/LinuxModifiers.h"

namespace qivra::editor {
namespace {

using testing::ctrl;

PaletteItem commandItem(std::uint32_t id) {
    return {PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, EntityID(id)}};
}
PaletteItem shortcutItem(std::uint32_t id) {
    return {PaletteItemType::shortcut, true, {PaletteItemParams::Case::shortcutRef, EntityID(id)}};
}

// A context "Work"; a shortcut "Mail" and a command "Say Hi" (both 1); a
// launcher 1 (After Wake From Sleep); "Work" holds both as items, is in the
// context and has the launcher; "Notes" is empty.
DataStore paletteStore() {
    DataStore store;
    const EntityID work = store.nextContext();
    store.contexts.push_back(Context{.id = work, .name = "Work"});
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Mail"});
    store.actions.push_back(
        Action{.id = store.nextAction(), .name = "Say Hi", .pluginClass = "MessageShortcut"});
    const EntityID wake = store.nextLauncher();
    store.launchers.push_back({wake, SystemEventType::wake});
    Palette palette = store.makePalette("Work", {shortcutItem(1), commandItem(1)});
    palette.contexts.push_back({work, true});
    palette.launchers.push_back({wake, true});
    store.palettes.push_back(palette);
    store.palettes.push_back(store.makePalette("Notes", {}));
    return store;
}

// The Palettes tab's list and editor on the engine, joined as the editor
// window joins them, counting what they tell the engine.
class PaletteEditingTest : public testing::EditorWindowFixture {
protected:
    PaletteEditingTest() {
        testing::ensureGuiApplication();
        screen.main = platform::ScreenInfo{{0, 0, 800, 630}, {0, 30, 800, 600}};
    }

    void start(const DataStore& store) {
        startEngine(store);
        const auto counted = [this] {
            ++palettesEdited;
            engine->notePalettesEdited();
        };
        list = std::make_unique<PaletteListViewModel>(
            PaletteListViewModel::Dependencies{engine, notifications, alerts, keys, counted});
        detail = std::make_unique<PaletteDetailViewModel>(PaletteDetailViewModel::Dependencies{
            engine, loop, alerts, recorderKeys, keys, workspace, [] { return QPointF(); }, counted,
            FormSeams{.overlay = &overlay, .screen = &screen}});
        QObject::connect(list.get(), &PaletteListViewModel::changed, detail.get(), [this] {
            if (list->selectedID() != detail->paletteID()) detail->show(list->selectedID());
        });
    }
    PaletteDetailViewModel& edit(const std::string& name) {
        for (const auto& palette : engine->dataStore->palettes)
            if (palette.name == name) list->select(palette.id.rawValue);
        return *detail;
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (EntityID id : list->visibleIDs())
            names.push_back(engine->dataStore->palette(id)->name);
        return names;
    }
    Palette shown() const { return *engine->dataStore->palette(*detail->paletteID()); }
    static QStringList titles(const QVariantList& rows) {
        QStringList result;
        for (const auto& row : rows)
            result << row.toMap().value("title").toString();
        return result;
    }

    AlertModel alerts;
    KeyCodeMap keys{std::make_shared<platform::SimulatedKeyboardLayout>()};
    // 800 × 600 usable under a 30-point bar.
    platform::SimScreen screen;
    platform::SimLocationOverlay overlay;
    int palettesEdited = 0;
    std::unique_ptr<PaletteListViewModel> list;
    std::unique_ptr<PaletteDetailViewModel> detail;
};

// --- the list --------------------------------------------------------------------------

TEST_F(PaletteEditingTest, AnEmptyStoreShowsNoRowsNothingToDeleteAndNoEditor) {
    start({});
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->countText(), "0 palettes");
    EXPECT_FALSE(list->removeEnabled());
    EXPECT_FALSE(detail->exists());
    list->deletePalette();
    list->duplicatePalette();
    EXPECT_EQ(palettesEdited, 0);
}

TEST_F(PaletteEditingTest, AddingMakesANewPaletteUnderTheSidebarContextAndSelectsIt) {
    const struct {
        std::optional<EntityID> context;
        std::vector<ContextReference> contexts;
    } cases[] = {{std::nullopt, {}}, {EntityID(1), {{EntityID(1), true}}}};
    for (const auto& c : cases) {
        start(paletteStore());
        const DataStore before = *engine->dataStore;
        list->setFilter({}, c.context);
        list->addPalette();
        const auto& palettes = engine->dataStore->palettes;
        ASSERT_EQ(palettes.size(), before.palettes.size() + 1);
        EXPECT_EQ(palettes.back().name, "New Palette");
        EXPECT_EQ(palettes.back().contexts, c.contexts);
        EXPECT_TRUE(palettes.back().items.empty());
        EXPECT_EQ(palettes.back().id, EntityID(before.nextPaletteID));
        EXPECT_EQ(engine->dataStore->nextPaletteID, before.nextPaletteID + 1);
        EXPECT_EQ(list->selectedID(), palettes.back().id);
        EXPECT_EQ(rowNames().back(), "New Palette") << "the new row passes the filter";
        EXPECT_EQ(detail->paletteID(), palettes.back().id);
        EXPECT_EQ(palettesEdited, 1) << "the editor showing it adds no call";
        palettesEdited = 0;
    }
}

TEST_F(PaletteEditingTest, AddingTwiceGivesConsecutiveIdentifiersAndDuplicatesCopyEverything) {
    start(paletteStore());
    list->addPalette();
    list->addPalette();
    const auto& palettes = engine->dataStore->palettes;
    EXPECT_EQ(palettes[2].name, "New Palette");
    EXPECT_EQ(palettes[3].name, "New Palette");
    EXPECT_EQ(palettes[3].id.rawValue, palettes[2].id.rawValue + 1);

    const Palette work = palettes[0];
    edit("Work");
    list->duplicatePalette();
    list->duplicatePalette();
    const Palette copy = palettes[4];
    const Palette copyCopy = palettes[5];
    EXPECT_EQ(copy.name, "Work Copy");
    EXPECT_EQ(copyCopy.name, "Work Copy Copy");
    EXPECT_EQ(list->selectedID(), copyCopy.id);
    Palette expected = work;
    expected.id = copy.id;
    expected.name = "Work Copy";
    EXPECT_EQ(copy, expected) << "items, contexts, launchers and the look are copied";
    EXPECT_EQ(engine->dataStore->actions.size(), 1u) << "no command is copied";
    EXPECT_EQ(palettesEdited, 4);
}

TEST_F(PaletteEditingTest, TheSearchAndTheContextNarrowTheRowsAndTheFooterCounts) {
    DataStore store;
    store.contexts.push_back(Context{.id = store.nextContext(), .name = "Home"});
    for (const char* name : {"Mail tools", "GMAIL", "Notes"})
        store.palettes.push_back(store.makePalette(name, {}));
    // GMAIL and Notes name the context, the first inactive.
    store.palettes[1].contexts.push_back({EntityID(1), false});
    store.palettes[2].contexts.push_back({EntityID(1), true});
    start(store);
    const struct {
        const char* search;
        std::optional<EntityID> context;
        std::vector<std::string> rows;
        const char* count;
    } cases[] = {
        {"mail", std::nullopt, {"Mail tools", "GMAIL"}, "2 palettes"},
        {"mail", EntityID(1), {"GMAIL"}, "1 palette"},
        {"", EntityID(1), {"GMAIL", "Notes"}, "2 palettes"},
        {"", EntityID(9), {}, "0 palettes"},
        {"", std::nullopt, {"Mail tools", "GMAIL", "Notes"}, "3 palettes"},
    };
    for (const auto& c : cases) {
        list->setFilter(c.search, c.context);
        EXPECT_EQ(rowNames(), c.rows) << c.search;
        EXPECT_EQ(list->countText().toStdString(), c.count) << c.search;
    }
}

TEST_F(PaletteEditingTest, TheSummariesNameTheFirstExistingLauncherAndItem) {
    DataStore store;
    const EntityID hotkey = store.nextLauncher();
    store.launchers.push_back({hotkey, HotkeyTrigger{.keycode = 40, .modifiers = ctrl}});
    store.actions.push_back({store.nextAction(), "Open Mail", "ApplicationShortcut"});
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Backup"});
    const struct {
        std::vector<PaletteItem> items;
        std::vector<LauncherReference> launchers;
        std::string itemsSummary;
        std::string launcherSummary;
    } cases[] = {
        {{commandItem(70), commandItem(71)}, {}, "-", "None"},
        {{shortcutItem(1)},
         {{EntityID(50), true}, {hotkey, false}},
         "Backup",
         keys.displayString(40, ctrl) + " (key down)"},
        {{commandItem(1), commandItem(9), shortcutItem(1), commandItem(1)},
         {{EntityID(50), true}},
         "Open Mail … (3)",
         "None"},
    };
    for (const auto& c : cases) {
        Palette palette;
        palette.items = c.items;
        palette.launchers = c.launchers;
        EXPECT_EQ(PaletteSummaries::itemsSummary(palette, store), c.itemsSummary);
        EXPECT_EQ(PaletteSummaries::launcherSummary(palette, store, keys), c.launcherSummary);
    }
}

TEST_F(PaletteEditingTest, DeletingTheSelectedPaletteKeepsWhatItNamed) {
    start(paletteStore());
    edit("Work");
    list->deletePalette();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Notes"}));
    EXPECT_FALSE(list->selectedID());
    EXPECT_FALSE(detail->exists());
    EXPECT_EQ(engine->dataStore->launchers.size(), 1u);
    EXPECT_EQ(engine->dataStore->actions.size(), 1u);
    EXPECT_EQ(engine->dataStore->contexts.size(), 1u);
    EXPECT_EQ(palettesEdited, 1);
}

TEST_F(PaletteEditingTest, TheRowMenuActsOnTheClickedPaletteAndTheToolbarWhileShown) {
    start(paletteStore());
    edit("Work");
    const qint64 notes = engine->dataStore->palettes[1].id.rawValue;
    int focus = 0;
    QObject::connect(list.get(), &PaletteListViewModel::editNameRequested, [&] { ++focus; });
    list->runRowMenu(notes, "Duplicate");
    EXPECT_EQ(engine->dataStore->palettes.back().name, "Notes Copy");
    list->runRowMenu(notes, "Edit");
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(list->selectedID(), EntityID(static_cast<std::uint32_t>(notes)));
    list->runRowMenu(notes, "Delete");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Work", "Notes Copy"}));

    notifications.post(EditorNotifications::duplicateSelected);
    EXPECT_EQ(engine->dataStore->palettes.size(), 2u) << "not observed while hidden";
    list->setShown(true);
    edit("Work");
    notifications.post(EditorNotifications::duplicateSelected);
    EXPECT_EQ(rowNames().back(), "Work Copy");
    notifications.post(EditorNotifications::editSelected);
    EXPECT_EQ(focus, 2);
    notifications.post(EditorNotifications::deleteSelected);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Work", "Notes Copy"}));
}

TEST_F(PaletteEditingTest, AFullCounterChangesNothingAndSaysSo) {
    auto store = paletteStore();
    store.nextPaletteID = store.nextActionID = store.nextLauncherID =
        std::numeric_limits<std::uint32_t>::max();
    start(store);
    edit("Work");
    const DataStore before = *engine->dataStore;
    const std::function<void()> attempts[] = {
        [&] { list->addPalette(); },
        [&] { list->duplicatePalette(); },
        [&] { detail->addCommandItem(0); },
        [&] { detail->addLauncherEntry(0); },
    };
    for (const auto& attempt : attempts) {
        attempt();
        EXPECT_EQ(*engine->dataStore, before);
        EXPECT_TRUE(alerts.visible());
        alerts.answer(0);
    }
    EXPECT_EQ(palettesEdited, 0);
}

// --- the editor ------------------------------------------------------------------------

TEST_F(PaletteEditingTest, ANewPaletteHasEmptyListsAndNothingToRemove) {
    start(paletteStore());
    list->addPalette();
    EXPECT_TRUE(detail->exists());
    EXPECT_EQ(detail->name(), "New Palette");
    EXPECT_TRUE(detail->items().isEmpty());
    EXPECT_TRUE(detail->contexts().isEmpty());
    EXPECT_TRUE(detail->launchers().isEmpty());
    EXPECT_FALSE(detail->removeItemEnabled());
    EXPECT_FALSE(detail->removeContextEnabled());
    EXPECT_FALSE(detail->removeLauncherEnabled());
}

TEST_F(PaletteEditingTest, RowsShowKindNameAndWhatIsMissing) {
    auto store = paletteStore();
    store.actions.push_back({EntityID(5),
                             "Open Editor",
                             "ApplicationShortcut",
                             {{"applicationPath", "/usr/share/applications/editor.desktop"}}});
    store.actions.push_back(
        {EntityID(6), "Open Old", "Application", {{"path", "/opt/old.desktop"}}});
    store.shortcuts.push_back(
        Shortcut{.id = EntityID(2), .name = "Edit", .actions = {{EntityID(5)}}});
    store.shortcuts.push_back(
        Shortcut{.id = EntityID(3), .name = "Old", .actions = {{EntityID(6)}}});
    store.shortcuts.push_back(
        Shortcut{.id = EntityID(4), .name = "Say", .actions = {{EntityID(1)}}});
    store.palettes[0].items = {shortcutItem(2), shortcutItem(3), shortcutItem(4), shortcutItem(9),
                               commandItem(9)};
    store.palettes[0].contexts.push_back({EntityID(8), false});
    store.palettes[0].launchers.push_back({EntityID(8), true});
    workspace.setIconName("/usr/share/applications/editor.desktop", "accessories-text-editor");
    workspace.setIconName("/opt/old.desktop", "old-app");
    start(store);
    auto& work = edit("Work");
    const struct {
        const char* badge;
        const char* title;
        const char* color;
        const char* icon;
    } cases[] = {
        {"C", "Edit", "primary", "accessories-text-editor"},
        {"C", "Old", "primary", "old-app"},
        {"C", "Say", "primary", ""},
        {"C", "Missing shortcut", "red", ""},
        {"A", "Missing action", "red", ""},
    };
    const auto rows = work.items();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto row = rows[static_cast<int>(i)].toMap();
        EXPECT_EQ(row["badgeText"].toString(), cases[i].badge) << i;
        EXPECT_EQ(row["title"].toString(), cases[i].title) << i;
        EXPECT_EQ(row["titleColor"].toString(), cases[i].color) << i;
        EXPECT_EQ(row["appIcon"].toString(), cases[i].icon) << i;
    }
    EXPECT_EQ(titles(work.contexts()), (QStringList{"Work", "Unknown"}));
    EXPECT_EQ(titles(work.launchers()), (QStringList{"After Wake From Sleep", "Unknown"}));
    EXPECT_EQ(work.launchers()[0].toMap()["symbol"].toString(), "power");
    EXPECT_EQ(work.launchers()[1].toMap()["symbol"].toString(), "");
}

TEST_F(PaletteEditingTest, ACheckBoxFlipsItsFlagAndLeavesTheSelection) {
    start(paletteStore());
    auto& work = edit("Work");
    work.selectItem(1);
    work.selectContext(0);
    work.selectLauncher(0);
    work.toggleItemActive(0);
    work.toggleContextActive(0);
    work.toggleLauncherActive(0);
    EXPECT_FALSE(shown().items[0].isActive);
    EXPECT_FALSE(shown().contexts[0].isActive);
    EXPECT_FALSE(shown().launchers[0].isActive);
    EXPECT_EQ(work.selectedItem(), 1);
    EXPECT_EQ(work.selectedContext(), 0);
    EXPECT_EQ(work.selectedLauncher(), 0);
    EXPECT_EQ(palettesEdited, 3);
}

TEST_F(PaletteEditingTest, RemovingUnlinksTheSelectedRowOnly) {
    auto store = paletteStore();
    store.launchers.push_back({EntityID(2), SystemEventType::sleep});
    store.palettes[0].launchers.push_back({EntityID(2), true});
    start(store);
    auto& work = edit("Work");
    work.removeSelectedLauncher();
    EXPECT_EQ(shown().launchers.size(), 2u) << "nothing selected";
    work.selectLauncher(1);
    work.removeSelectedLauncher();
    EXPECT_EQ(shown().launchers, (std::vector<LauncherReference>{{EntityID(1), true}}));
    EXPECT_EQ(engine->dataStore->launchers.size(), 2u);
    EXPECT_FALSE(work.removeLauncherEnabled());
    work.selectItem(0);
    work.removeSelectedItem();
    work.selectContext(0);
    work.removeSelectedContext();
    EXPECT_EQ(shown().items, (std::vector<PaletteItem>{commandItem(1)}));
    EXPECT_TRUE(shown().contexts.empty());
    EXPECT_EQ(engine->dataStore->shortcuts.size(), 1u);
    EXPECT_EQ(palettesEdited, 3);
}

TEST_F(PaletteEditingTest, AttachingAContextAddsItOnce) {
    auto store = paletteStore();
    store.contexts.push_back(Context{.id = store.nextContext(), .name = "Home"});
    start(store);
    auto& work = edit("Work");
    EXPECT_EQ(titles(work.contextPickerEntries()), (QStringList{"Home"}));
    work.attachContext(2);
    work.attachContext(2);
    work.attachContext(1);
    EXPECT_EQ(shown().contexts,
              (std::vector<ContextReference>{{EntityID(1), true}, {EntityID(2), true}}));
    EXPECT_EQ(palettesEdited, 1);
}

TEST_F(PaletteEditingTest, ADoubleClickOpensTheCommandsEditorOrSaysItIsGone) {
    auto store = paletteStore();
    store.palettes[0].items.push_back(commandItem(8));
    start(store);
    auto& work = edit("Work");
    work.activateItem(0);
    EXPECT_FALSE(work.sheet()->open()) << "a shortcut item is only selected";
    EXPECT_EQ(work.selectedItem(), 0);
    work.activateItem(1);
    EXPECT_EQ(work.sheetKey(), "edit-1");
    ASSERT_TRUE(work.commandSheetModel());
    EXPECT_FALSE(work.commandMissing());
    work.commandSheetModel()->setName("Say Hello");
    work.commandSheetModel()->ok();
    EXPECT_FALSE(work.sheet()->open());
    EXPECT_EQ(engine->dataStore->action(EntityID(1))->name, "Say Hello");
    EXPECT_EQ(palettesEdited, 0) << "a command edit is no palette edit";
    work.activateItem(2);
    EXPECT_EQ(work.sheetKey(), "edit-8");
    EXPECT_TRUE(work.commandMissing());
    work.closeSheet();
    EXPECT_FALSE(work.sheet()->open());
}

TEST_F(PaletteEditingTest, TheCatalogueAddsCommandsAndShortcutsAtTheEnd) {
    const auto keyOf = [](const std::string& title) {
        const auto entries = CommandCatalogue::entries(CatalogueVariant::palette);
        for (std::size_t key = 0; key < entries.size(); ++key)
            if (entries[key]->title == title) return static_cast<int>(key);
        return -1;
    };
    const struct {
        const char* title;
        bool suggest;
        const char* name;
        const char* pluginClass;
        const char* subAction;
    } cases[] = {
        {"Volume Up", true, "Volume Up", "SoundShortcut", "volumeUp"},
        {"Volume Up", false, "Command12", "SoundShortcut", "volumeUp"},
        {"Scroll to Left End", true, "Scroll to Left End", "WindowShortcut", "scrollLeftEnd"},
    };
    start(paletteStore());
    auto& work = edit("Work");
    const auto items = shown().items;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        engine->dataStore.edit([&](DataStore& store) {
            erase_if(store.actions, [](const Action& a) { return a.id == EntityID(12); });
            store.nextActionID = 12;
            store.preferences->suggestNameNew = c.suggest;
            store.palettes[0].items = items;
        });
        work.selectItem(0);
        palettesEdited = 0;
        work.addCommandItem(keyOf(c.title));
        const auto added = engine->dataStore->action(EntityID(12));
        ASSERT_TRUE(added);
        EXPECT_EQ(added->name, c.name);
        EXPECT_EQ(added->pluginClass, c.pluginClass);
        EXPECT_EQ(added->data.at("subAction").stringValue(), c.subAction);
        EXPECT_EQ(engine->dataStore->nextActionID, 13u);
        EXPECT_EQ(shown().items.back(), commandItem(12));
        EXPECT_EQ(work.selectedItem(), 0) << "the selection stays";
        EXPECT_EQ(palettesEdited, 1);
    }
    // The shortcut twice, and an inactive one, each added active at the end.
    engine->dataStore.edit([](DataStore& store) {
        store.shortcuts.push_back(Shortcut{.id = EntityID(2), .name = "Off", .isActive = false});
    });
    EXPECT_EQ(titles(work.addItemMenu()[0].toMap()["rows"].toList()), (QStringList{"Mail", "Off"}));
    work.addShortcutItem(1);
    work.addShortcutItem(1);
    work.addShortcutItem(2);
    const auto all = shown().items;
    const std::vector<PaletteItem> added(all.end() - 3, all.end());
    EXPECT_EQ(added, (std::vector<PaletteItem>{shortcutItem(1), shortcutItem(1), shortcutItem(2)}));
    engine->dataStore.edit([](DataStore& store) { store.shortcuts.clear(); });
    const QStringList menu = titles(work.addItemMenu());
    EXPECT_EQ(menu.first(), "Application") << "no shortcuts: no submenu";
    EXPECT_EQ(menu.indexOf("Speech"), menu.indexOf("Sound") + 1);
}

TEST_F(PaletteEditingTest, TheAddMenuOffersNoMenuOnlyEntriesNorUnsafeKinds) {
    for (const auto* entry : CommandCatalogue::entries(CatalogueVariant::palette))
        for (const char* refused :
             {"WebAPIAction", "AIAction", "TextTransformAction", "ConditionalAction"})
            EXPECT_NE(entry->pluginClass, refused) << entry->title;
    start(paletteStore());
    const QStringList menu = titles(edit("Work").addItemMenu());
    EXPECT_EQ(menu.mid(0, 3), (QStringList{"Shortcuts", "", "Application"}));
    for (const char* menuOnly : {"Built-In Items", "Add Separator", "Submenu"})
        EXPECT_FALSE(menu.contains(menuOnly)) << menuOnly;
}

TEST_F(PaletteEditingTest, TheLauncherMenuMakesANewLauncherEachTime) {
    const auto keyOf = [](const std::string& title) {
        const auto& entries = MenuLauncherEntries::fixedTriggers();
        for (std::size_t key = 0; key < entries.size(); ++key)
            if (entries[key].title == title) return static_cast<int>(key);
        return -1;
    };
    const struct {
        std::vector<const char*> titles;
        std::vector<TriggerType> triggers;
    } cases[] = {
        {{"Before Sleep", "Before Sleep"}, {SystemEventType::sleep, SystemEventType::sleep}},
        {{"Lost Access"}, {NetworkTriggerType::lost}},
    };
    for (const auto& c : cases) {
        start(paletteStore());
        auto& work = edit("Work");
        work.selectLauncher(0);
        const DataStore before = *engine->dataStore;
        for (const char* title : c.titles)
            work.addLauncherEntry(keyOf(title));
        const auto& launchers = engine->dataStore->launchers;
        ASSERT_EQ(launchers.size(), before.launchers.size() + c.triggers.size());
        std::vector<LauncherReference> references = before.palette(EntityID(1))->launchers;
        for (std::size_t i = 0; i < c.triggers.size(); ++i) {
            const auto& made = launchers[before.launchers.size() + i];
            EXPECT_EQ(made,
                      (Launcher{EntityID(before.nextLauncherID + static_cast<std::uint32_t>(i)),
                                c.triggers[i]}));
            references.push_back({made.id, true});
        }
        EXPECT_EQ(shown().launchers, references);
        EXPECT_EQ(engine->dataStore->nextLauncherID,
                  before.nextLauncherID + static_cast<std::uint32_t>(c.triggers.size()));
        EXPECT_EQ(work.selectedLauncher(), 0);
        EXPECT_EQ(palettesEdited, static_cast<int>(c.triggers.size()));
        palettesEdited = 0;
    }
}

TEST_F(PaletteEditingTest, TheHotkeySheetAddsAHotkeyLauncherOrNothing) {
    auto store = paletteStore();
    store.nextLauncherID = 5;
    start(store);
    auto& work = edit("Work");
    const auto press = [](HotkeyRecorderModel* recorder, int key, Qt::KeyboardModifiers mods) {
        recorder->toggleRecording();
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    };
    work.addLauncherEntry(-1);
    ASSERT_TRUE(work.hotkeySheetModel());
    EXPECT_EQ(work.sheetKey(), "config-hotkey");
    const DataStore before = *engine->dataStore;
    press(work.hotkeySheetModel()->recorder(), Qt::Key_M, Qt::ControlModifier);
    work.hotkeySheetModel()->cancel();
    EXPECT_EQ(*engine->dataStore, before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    work.addLauncherEntry(-1);
    press(work.hotkeySheetModel()->recorder(), Qt::Key_A, Qt::ControlModifier);
    work.hotkeySheetModel()->add();
    EXPECT_FALSE(work.sheet()->open());
    EXPECT_EQ(engine->dataStore->launchers.back(),
              (Launcher{EntityID(5), HotkeyTrigger{.keycode = 0, .modifiers = ctrl}}));
    EXPECT_EQ(shown().launchers.back(), (LauncherReference{EntityID(5), true}));
    EXPECT_EQ(palettesEdited, 1);
}

// --- display and location --------------------------------------------------------------

TEST_F(PaletteEditingTest, TheStoredLocationFillsTheFieldsWithoutWriting) {
    const struct {
        std::optional<std::string> location;
        int x;
        int y;
    } cases[] = {
        {"100,200", 100, 200}, {" 7 , x", 7, 32},      {",5", 32, 32},
        {"5", 32, 32},         {std::nullopt, 32, 32}, {"{100, 200}", 100, 200},
        {"12.5,3", 12, 3},     {"-4,1e30", -4, 32},    {"nan,8", 32, 8},
    };
    // Fewer than two pieces leave the fields as a newly shown palette has
    // them, not as the palette shown before left them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.value_or("none"));
        auto store = paletteStore();
        store.palettes[0].location = "11,22";
        store.palettes[1].location = c.location;
        start(store);
        edit("Work");
        EXPECT_EQ(detail->locX(), 11);
        edit("Notes");
        const DataStore before = *engine->dataStore;
        EXPECT_EQ(detail->locX(), c.x);
        EXPECT_EQ(detail->locY(), c.y);
        EXPECT_EQ(*engine->dataStore, before);
        EXPECT_EQ(palettesEdited, 0);
        // Back to "Work" shows its own location again.
        edit("Work");
        EXPECT_EQ(detail->locY(), 22);
    }
}

TEST_F(PaletteEditingTest, ShowingAnotherPaletteStartsItsOwnSelectionsAndFields) {
    auto store = paletteStore();
    store.palettes[0].location = "40,50";
    start(store);
    auto& work = edit("Work");
    work.selectItem(1);
    work.selectContext(0);
    work.selectLauncher(0);
    edit("Notes");
    EXPECT_EQ(detail->selectedItem(), -1);
    EXPECT_EQ(detail->selectedContext(), -1);
    EXPECT_EQ(detail->selectedLauncher(), -1);
    EXPECT_EQ(detail->locY(), 32);
    detail->setLocXText("250");
    EXPECT_EQ(engine->dataStore->palettes[1].location, "250,32") << "not Work's y";
    EXPECT_EQ(engine->dataStore->palettes[0].location, "40,50");
}

TEST_F(PaletteEditingTest, TypedLocationsAreStoredAtOnceAndOthersChangeNothing) {
    auto store = paletteStore();
    store.palettes[0].location = "10,20";
    start(store);
    auto& work = edit("Work");
    work.setLocXText("250");
    EXPECT_EQ(shown().location, "250,20");
    EXPECT_EQ(palettesEdited, 1);
    for (const char* bad : {"", "abc", "12x", "99999999999"}) {
        work.setLocYText(bad);
        EXPECT_EQ(shown().location, "250,20") << bad;
    }
    work.setLocYText("-15");
    EXPECT_EQ(shown().location, "250,-15");
    EXPECT_EQ(work.locYText(), QLocale().toString(-15));
    EXPECT_EQ(palettesEdited, 2);
}

TEST_F(PaletteEditingTest, SlidersDropTheFractionAndTheTextsFollow) {
    start(paletteStore());
    auto& work = edit("Work");
    work.setOutsideTransparency(50);
    work.setOutsideTransparency(100);
    EXPECT_EQ(shown().outsideTransparency, 100);
    EXPECT_EQ(work.transparencyText(), "100 %");
    work.setItemsFontSize(37.9);
    EXPECT_EQ(shown().itemsFontSize, 37);
    EXPECT_EQ(work.fontSizeText(), "37 Pt");
    const int told = palettesEdited;
    work.setItemsImageSize(static_cast<double>(shown().itemsImageSize) + 0.5);
    EXPECT_EQ(palettesEdited, told) << "the same whole number is no change";
    work.setItemsImageSize(36);
    EXPECT_EQ(work.imageSizeText(), "36 Pt");
    work.setItemsInWidth(3.99);
    EXPECT_EQ(shown().itemsInWidth, 3);
    work.setLocationOrigin(2);
    EXPECT_EQ(shown().locationOrigin, OriginType::bottomRight);
    work.setItemsType(6);
    EXPECT_EQ(shown().itemsType, PaletteItemLayoutType::imageOver);
    work.setItemsType(7);
    EXPECT_EQ(shown().itemsType, PaletteItemLayoutType::imageOver) << "no such position";
    work.setShowOnActivate(false);
    work.setTitleOutside(false);
    EXPECT_FALSE(shown().showOnActivate);
    EXPECT_FALSE(shown().titleOutside);
    EXPECT_EQ(palettesEdited, 9);
    // A stored value beyond the slider shows until moved.
    engine->dataStore.edit([](DataStore& store) { store.palettes[0].itemsInWidth = 40; });
    EXPECT_EQ(work.itemsInWidthText(), "40");
}

TEST_F(PaletteEditingTest, ThePickerStoresAClickFromTheCornerOrClosesUnchanged) {
    const struct {
        int origin;
        const char* location;
    } cases[] = {{0, "300,200"}, {1, "500,200"}, {3, "300,400"}, {2, "500,400"}};
    for (const auto& c : cases) {
        auto store = paletteStore();
        store.palettes[0].location = "1,2";
        start(store);
        auto& work = edit("Work");
        work.setLocationOrigin(c.origin);
        work.showLocationPicker();
        EXPECT_TRUE(work.pickerShown());
        work.pickLocation(300, 230);
        EXPECT_FALSE(work.pickerShown());
        EXPECT_EQ(shown().location, c.location);
        loop.advanceBy(std::chrono::seconds(31));
        EXPECT_EQ(shown().location, c.location) << "the time-out after a click does nothing";
    }
    // No click: closed after 30 s, fields and store unchanged; Escape alike.
    auto& work = edit("Work");
    const DataStore before = *engine->dataStore;
    work.showLocationPicker();
    loop.advanceBy(std::chrono::seconds(29));
    EXPECT_TRUE(work.pickerShown());
    loop.advanceBy(std::chrono::seconds(1));
    EXPECT_FALSE(work.pickerShown());
    work.pickLocation(10, 40);
    work.showLocationPicker();
    work.closeLocationPicker();
    work.pickLocation(10, 40);
    EXPECT_FALSE(work.pickerShown());
    EXPECT_EQ(*engine->dataStore, before) << "a click after the picker closed is no pick";
    // Without a screen a click stores nothing and closes the picker.
    screen.main.reset();
    work.showLocationPicker();
    work.pickLocation(10, 40);
    EXPECT_FALSE(work.pickerShown());
    EXPECT_EQ(*engine->dataStore, before);
}

TEST_F(PaletteEditingTest, WithTwoDisplaysThePickerMeasuresOnTheDisplayClickedOn) {
    // The primary 1280 x 800 display (a 30-point bar on top) and a second
    // 1920 x 1080 one to its right whose bottom 40 points hold a panel.
    screen.main = platform::ScreenInfo{{0, 0, 1280, 800}, {0, 30, 1280, 770}};
    screen.others = {{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1040}}};
    const struct {
        int origin;
        double x, y;
        const char* location;
    } cases[] = {
        {0, 1280 + 300, 200, "300,200"},              // second display, top-left
        {1, 1280 + 1920 - 300, 200, "300,200"},       // second display, top-right
        {2, 1280 + 1920 - 100, 1040 - 50, "100,50"},  // second display, bottom-right
        {3, 1280 + 100, 1040 - 50, "100,50"},         // second display, bottom-left
        {1, 1280 - 300, 230, "300,200"},              // primary display, top-right
        {2, 500, 900, "780,-100"},                    // below the primary: on no display
    };
    for (const auto& c : cases) {
        start(paletteStore());
        auto& work = edit("Work");
        work.setLocationOrigin(c.origin);
        work.showLocationPicker();
        work.pickLocation(c.x, c.y);
        EXPECT_EQ(shown().location, c.location) << c.x << "," << c.y;
    }
    // Opened over the second display, the picker shows that display's desktop.
    overlay = {};
    auto& work = edit("Work");
    work.showLocationPicker(1280 + 5, 5);
    EXPECT_EQ(overlay.backdropAreas, std::vector{screen.others[0].frame});
    work.closeLocationPicker();
}

TEST_F(PaletteEditingTest, ThePickerHoldsTheCrossCursorAndShowsTheDesktopWhereNothingComposes) {
    // Red, then blue: what lies below the picker without a compositor.
    const platform::RgbaImage desktop{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    enum class Close { click, escape, timeOut };
    const struct {
        std::optional<platform::RgbaImage> desktop;
        Close close;
    } cases[] = {{std::nullopt, Close::click},
                 {desktop, Close::click},
                 {desktop, Close::escape},
                 {std::nullopt, Close::timeOut},
                 {desktop, Close::timeOut}};
    for (const auto& c : cases) {
        overlay = {};
        overlay.desktop = c.desktop;
        start(paletteStore());
        auto& work = edit("Work");
        work.showLocationPicker();
        work.showLocationPicker();
        EXPECT_EQ(overlay.cursorDepth, 1) << "pushed once";
        EXPECT_EQ(overlay.backdropAreas, std::vector{screen.main->frame});
        const QString url = work.pickerBackdrop();
        if (c.desktop) {
            ASSERT_TRUE(url.startsWith("data:image/")) << url.left(40).toStdString();
            const QImage shown =
                QImage::fromData(QByteArray::fromBase64(url.section(',', 1).toLatin1()));
            ASSERT_EQ(shown.size(), QSize(2, 1));
            EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
            EXPECT_EQ(shown.pixelColor(1, 0), QColor(Qt::blue));
        } else {
            EXPECT_TRUE(url.isEmpty()) << "a compositing desktop shows through";
        }
        switch (c.close) {
            case Close::click:
                work.pickLocation(300, 230);
                break;
            case Close::escape:
                work.closeLocationPicker();
                break;
            case Close::timeOut:
                loop.advanceBy(std::chrono::seconds(30));
                break;
        }
        EXPECT_FALSE(work.pickerShown());
        EXPECT_EQ(overlay.cursorDepth, 0);
        EXPECT_EQ(overlay.pops, 1) << "popped once";
        EXPECT_TRUE(work.pickerBackdrop().isEmpty()) << "the grab is dropped";
        work.closeLocationPicker();
        loop.advanceBy(std::chrono::seconds(31));
        EXPECT_EQ(overlay.pops, 1) << "nothing pops after the picker closed";
    }
}

TEST(LocationPickingTest, APickIsMeasuredFromThePalettesCorner) {
    const struct {
        OriginType origin;
        std::pair<int, int> location;
    } cases[] = {
        {OriginType::topLeft, {300, 200}},
        {OriginType::topRight, {499, 200}},
        {OriginType::bottomLeft, {300, 399}},
        {OriginType::bottomRight, {499, 399}},
    };
    // The distance's fraction is dropped, not the click's.
    for (const auto& c : cases)
        EXPECT_EQ(pickedLocation(c.origin, 300.7, 200.2, 800, 600), c.location)
            << static_cast<int>(c.origin);
}

}  // namespace
}  // namespace qivra::editor
