#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <fstream>

#include "editor/menus/CommandCatalogue.h"
#include "editor/menus/ContextPicker.h"
#include "editor/menus/MenuDetailViewModel.h"
#include "editor/menus/MenuLauncherEntries.h"
#include "editor/menus/MenuListViewModel.h"
#include "editor/menus/MenuSummaries.h"
#include "editor/shell/EditorNotifications.h"
#include "models/commands/CommandKinds.h"
#include "models/commands/PluginType.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/QmlWindows.h"
#include "tests/support/LinuxModifiers.h"

namespace qivra::editor {
namespace {

using testing::alt;
using testing::ctrl;

MenuItem builtInEntry(BuiltInMenuItem item) {
    return {MenuItemType::builtIn, true, MenuItemParams::builtIn(item)};
}
MenuItem commandEntry(std::uint32_t id) {
    return {MenuItemType::action, true, MenuItemParams::actionRef(EntityID(id))};
}

// The main menu, "Tools" (in the context "Work", a command, a shortcut and
// a separator), and a context "Work"; the counters past what is stored.
DataStore menuStore() {
    DataStore store;
    store.ensureMainMenu();
    const EntityID work = store.nextContext();
    store.contexts.push_back(Context{.id = work, .name = "Work"});
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Mail"});
    store.actions.push_back(
        Action{.id = store.nextAction(), .name = "Say Hi", .pluginClass = "MessageShortcut"});
    QVMenu tools = store.makeMenu(
        "Tools", {commandEntry(1),
                  {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(EntityID(1))},
                  {MenuItemType::separator, true, MenuItemParams::separator()}});
    tools.contexts.push_back({work, true});
    store.menus.push_back(tools);
    return store;
}

// The Menus tab's list and editor on the engine, joined as the editor
// window joins them, each counting what it tells the engine.
class MenuEditingTest : public testing::EditorWindowFixture {
protected:
    MenuEditingTest() { testing::ensureGuiApplication(); }

    void start(const DataStore& store) {
        startEngine(store);
        const auto counted = [this] {
            ++menusEdited;
            engine->noteMenusEdited();
        };
        list = std::make_unique<MenuListViewModel>(
            MenuListViewModel::Dependencies{engine, notifications, alerts, keys, counted});
        detail = std::make_unique<MenuDetailViewModel>(MenuDetailViewModel::Dependencies{
            engine, loop, alerts, recorderKeys, keys, panels, [] { return QPointF(); }, counted});
        QObject::connect(list.get(), &MenuListViewModel::changed, detail.get(), [this] {
            if (list->selectedID() != detail->menuID()) detail->show(list->selectedID());
        });
    }
    // Shows the menu named `name`.
    MenuDetailViewModel& edit(const std::string& name) {
        for (const auto& menu : engine->dataStore->menus)
            if (menu.name == name) list->select(menu.id.rawValue);
        return *detail;
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (EntityID id : list->visibleIDs())
            names.push_back(engine->dataStore->menu(id)->name);
        return names;
    }
    const QVMenu& shown() const {
        for (const auto& menu : engine->dataStore->menus)
            if (menu.id == detail->menuID()) return menu;
        throw std::runtime_error("no menu shown");
    }
    static QStringList titles(const QVariantList& rows) {
        QStringList result;
        for (const auto& row : rows)
            result << row.toMap().value("title").toString();
        return result;
    }
    static void record(HotkeyRecorderModel* recorder, int key, Qt::KeyboardModifiers modifiers) {
        recorder->toggleRecording();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
    }

    AlertModel alerts;
    KeyCodeMap keys{std::make_shared<platform::SimulatedKeyboardLayout>()};
    int menusEdited = 0;
    std::unique_ptr<MenuListViewModel> list;
    std::unique_ptr<MenuDetailViewModel> detail;
};

// --- the list --------------------------------------------------------------------------

TEST_F(MenuEditingTest, TheMainMenuAloneCanBeEditedAndDuplicatedButNotDeleted) {
    DataStore store;
    store.ensureMainMenu();
    start(store);
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->data(list->index(0), MenuListViewModel::MainRole).toBool());
    const qint64 main = engine->dataStore->menus[0].id.rawValue;
    EXPECT_EQ(list->rowMenu(main), (QStringList{"Edit", "Duplicate"}));
    list->select(main);
    EXPECT_FALSE(list->removeEnabled());
    list->deleteSelected();
    list->runRowMenu(main, "Delete");
    EXPECT_EQ(engine->dataStore->menus.size(), 1u);
    EXPECT_EQ(menusEdited, 0);
}

TEST_F(MenuEditingTest, ANewMenuUnderASidebarContextNamesItAndIsSelected) {
    start(menuStore());
    const auto before = *engine->dataStore;
    list->setFilter({}, EntityID(1));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Main Menu", "Tools"}))
        << "the main menu passes every context";
    list->newMenu();
    const auto& menus = engine->dataStore->menus;
    ASSERT_EQ(menus.size(), before.menus.size() + 1);
    EXPECT_EQ(menus.back().name, "New Menu");
    EXPECT_EQ(menus.back().contexts, (std::vector<ContextReference>{{EntityID(1), true}}));
    EXPECT_EQ(list->selectedID(), menus.back().id);
    EXPECT_EQ(engine->dataStore->nextMenuID, before.nextMenuID + 1);
    EXPECT_EQ(menusEdited, 1) << "the editor showing the new menu adds no call";
    EXPECT_EQ(detail->menuID(), menus.back().id);
}

TEST_F(MenuEditingTest, TheSearchNarrowsByNameAndTheFooterCounts) {
    DataStore store;
    store.ensureMainMenu();
    for (const char* name : {"Work Tools", "homework", "Notes"})
        store.menus.push_back(store.makeMenu(name, {}));
    start(store);
    const struct {
        const char* search;
        std::vector<std::string> rows;
        const char* count;
    } cases[] = {
        {"work", {"Work Tools", "homework"}, "2 menus"},
        {"NOTES", {"Notes"}, "1 menu"},
        {"main", {"Main Menu"}, "1 menu"},
        {"zzz", {}, "0 menus"},
        {"", {"Main Menu", "Work Tools", "homework", "Notes"}, "4 menus"},
    };
    for (const auto& c : cases) {
        list->setFilter(c.search, std::nullopt);
        EXPECT_EQ(rowNames(), c.rows) << c.search;
        EXPECT_EQ(list->countText().toStdString(), c.count) << c.search;
    }
}

TEST_F(MenuEditingTest, TheSummariesNameTheFirstHotkeyAndTheFirstEntry) {
    DataStore store;
    const auto launcher = [&](TriggerType trigger) {
        const EntityID id = store.nextLauncher();
        store.launchers.push_back({id, std::move(trigger)});
        return LauncherReference{id, true};
    };
    const auto date = launcher(DateTrigger{});
    const auto app = launcher(AppTrigger{});
    const auto release =
        launcher(HotkeyTrigger{.keycode = 40, .modifiers = ctrl, .releaseOnly = true});
    const auto packed = launcher(HotkeyTrigger{.keycode = 0x100028, .modifiers = 0});
    const auto negative = launcher(HotkeyTrigger{.keycode = -5, .modifiers = 0});
    store.actions.push_back({store.nextAction(), "Open Mail", "ApplicationShortcut"});
    const std::string ctrlK = keys.displayString(40, ctrl);
    const struct {
        std::vector<LauncherReference> launchers;
        std::string summary;
    } launcherCases[] = {
        {{date, app}, "(2)"}, {{date, release}, ctrlK + " (↑)"}, {{packed}, ctrlK + " (↓)"},
        {{negative}, "(1)"},  {{{EntityID(99), true}}, "(1)"},   {{}, "None"},
    };
    for (const auto& c : launcherCases) {
        QVMenu menu;
        menu.launchers = c.launchers;
        EXPECT_EQ(MenuSummaries::launcherSummary(menu, store, keys), c.summary) << c.summary;
    }
    const struct {
        std::vector<MenuItem> items;
        std::string summary;
    } itemCases[] = {
        {{{MenuItemType::separator, true, MenuItemParams::separator()},
          {MenuItemType::submenu, true, MenuItemParams::submenuRef(EntityID(12))},
          commandEntry(77)},
         "Submenu"},
        {{builtInEntry(BuiltInMenuItem::openEditor),
          commandEntry(1),
          {MenuItemType::separator, true, MenuItemParams::labeledSeparator("x")},
          builtInEntry(BuiltInMenuItem::quit)},
         "Open Editor … (3)"},
        {{}, "—"},
    };
    for (const auto& c : itemCases) {
        QVMenu menu;
        menu.items = c.items;
        EXPECT_EQ(MenuSummaries::itemSummary(menu, store), c.summary);
    }
}

TEST_F(MenuEditingTest, DuplicatesAreOrdinaryMenusAndDeletingNothingDoesNothing) {
    start(menuStore());
    list->deleteSelected();
    list->duplicateSelected();
    EXPECT_EQ(menusEdited, 0);
    const std::uint32_t next = engine->dataStore->nextMenuID;
    edit("Tools");
    list->duplicateSelected();
    EXPECT_EQ(engine->dataStore->menus.back().name, "Tools Copy");
    EXPECT_EQ(engine->dataStore->menus.back().id, EntityID(next));
    EXPECT_EQ(list->selectedID(), EntityID(next));
    EXPECT_EQ(engine->dataStore->nextMenuID, next + 1);
    edit("Main Menu");
    list->duplicateSelected();
    EXPECT_EQ(engine->dataStore->menus.back().name, "Main Menu Copy");
    EXPECT_FALSE(engine->dataStore->menus.back().isMainMenu) << "one main menu only";
    EXPECT_TRUE(list->removeEnabled());
    EXPECT_EQ(menusEdited, 2);
}

TEST_F(MenuEditingTest, ARightClickActsOnTheClickedMenu) {
    start(menuStore());
    edit("Main Menu");
    const auto tools = engine->dataStore->menus[1].id;
    list->runRowMenu(tools.rawValue, "Duplicate");
    EXPECT_EQ(engine->dataStore->menus.back().name, "Tools Copy");
    int focused = 0;
    QObject::connect(detail.get(), &MenuDetailViewModel::focusNameRequested, [&] { ++focused; });
    QObject::connect(list.get(), &MenuListViewModel::editNameRequested, detail.get(),
                     &MenuDetailViewModel::focusNameRequested);
    list->runRowMenu(tools.rawValue, "Edit");
    EXPECT_EQ(list->selectedID(), tools);
    EXPECT_EQ(focused, 1);
    list->runRowMenu(tools.rawValue, "Delete");
    EXPECT_FALSE(engine->dataStore->menu(tools));
    EXPECT_TRUE(engine->dataStore->menu(EntityID(1)));
}

TEST_F(MenuEditingTest, TheToolbarsCommandsReachTheListOnlyWhileItShows) {
    start(menuStore());
    edit("Tools");
    notifications.post(EditorNotifications::duplicateSelected);
    EXPECT_EQ(engine->dataStore->menus.size(), 2u);
    list->setShown(true);
    notifications.post(EditorNotifications::duplicateSelected);
    EXPECT_EQ(engine->dataStore->menus.back().name, "Tools Copy");
    notifications.post(EditorNotifications::deleteSelected);
    EXPECT_EQ(engine->dataStore->menus.size(), 2u);
}

TEST_F(MenuEditingTest, AFullCounterChangesNothingAndSaysSo) {
    auto store = menuStore();
    store.nextMenuID = store.nextActionID = store.nextLauncherID =
        std::numeric_limits<std::uint32_t>::max();
    start(store);
    edit("Tools");
    const DataStore before = *engine->dataStore;
    const std::function<void()> attempts[] = {
        [&] { list->newMenu(); },
        [&] { list->duplicateSelected(); },
        [&] { detail->addCommandItem(0); },
        [&] { detail->addLauncherEntry(0); },
    };
    for (const auto& attempt : attempts) {
        attempt();
        EXPECT_EQ(*engine->dataStore, before);
        EXPECT_TRUE(alerts.visible());
        alerts.answer(0);
    }
    EXPECT_EQ(menusEdited, 0);
}

// --- the editor ------------------------------------------------------------------------

TEST_F(MenuEditingTest, ANewMenuIsEmptyWithNothingToRemoveOrMove) {
    start(menuStore());
    list->newMenu();
    EXPECT_TRUE(detail->items().isEmpty());
    EXPECT_TRUE(detail->contexts().isEmpty());
    EXPECT_TRUE(detail->launchers().isEmpty());
    EXPECT_FALSE(detail->removeItemEnabled());
    EXPECT_FALSE(detail->moveUpEnabled());
    EXPECT_FALSE(detail->moveDownEnabled());
    EXPECT_FALSE(detail->removeContextEnabled());
    EXPECT_FALSE(detail->removeLauncherEnabled());
}

TEST_F(MenuEditingTest, RowsShowTheirKindAndWhatTheyReferTo) {
    auto store = menuStore();
    store.menus[1].items = {
        commandEntry(1),
        commandEntry(55),
        {MenuItemType::shortcut, false, MenuItemParams::shortcutRef(EntityID(9))},
        {MenuItemType::submenu, true, MenuItemParams::submenuRef(EntityID(12))},
        {MenuItemType::submenu, true, MenuItemParams::submenuRef(EntityID(1))},
        {MenuItemType::separator, true, MenuItemParams::labeledSeparator("Apps")},
        {MenuItemType::separator, true, MenuItemParams::separator()},
        builtInEntry(BuiltInMenuItem::preferences),
        {MenuItemType::builtIn, true, MenuItemParams::actionRef(EntityID(1))},
    };
    start(store);
    const struct {
        const char* title;
        const char* titleColor;
        const char* badgeText;
        const char* badgeSymbol;
        bool active;
        bool isCommand;
    } rows[] = {
        {"Say Hi", "primary", "A", "", true, true},
        {"Missing action", "red", "A", "", true, true},
        {"Missing shortcut", "red", "C", "", false, false},
        {"Submenu #12", "primary", "S", "", true, false},
        {"Main Menu", "primary", "S", "", true, false},
        {"Apps", "secondary", "─", "", true, false},
        {"────────", "secondary", "─", "", true, false},
        {"Preferences", "primary", "", "gearshape", true, false},
        {"Say Hi", "primary", "", "star", true, true},
    };
    const auto items = edit("Tools").items();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto row = items[static_cast<qsizetype>(i)].toMap();
        SCOPED_TRACE(rows[i].title);
        EXPECT_EQ(row["title"].toString().toStdString(), rows[i].title);
        EXPECT_EQ(row["titleColor"].toString().toStdString(), rows[i].titleColor);
        EXPECT_EQ(row["badgeText"].toString().toStdString(), rows[i].badgeText);
        EXPECT_EQ(row["badgeSymbol"].toString().toStdString(), rows[i].badgeSymbol);
        EXPECT_EQ(row["active"].toBool(), rows[i].active);
        EXPECT_EQ(row["help"].toString(), rows[i].isCommand
                                              ? "Double-click to edit, right-click for options"
                                              : "Right-click for options");
    }
    EXPECT_EQ(detail->itemMenu(0),
              (QStringList{"Edit…", "-", "Toggle Active", "-", "Move Down", "-", "Delete"}));
    EXPECT_EQ(detail->itemMenu(8),
              (QStringList{"Edit…", "-", "Toggle Active", "-", "Move Up", "-", "Delete"}));
    EXPECT_EQ(detail->itemMenu(3),
              (QStringList{"Toggle Active", "-", "Move Up", "Move Down", "-", "Delete"}));
    EXPECT_TRUE(detail->itemMenu(9).isEmpty());
}

TEST_F(MenuEditingTest, MovesCarryTheSelectionAndAStaleSelectionChangesNothing) {
    start(menuStore());
    auto& tools = edit("Tools");
    const auto items = shown().items;
    tools.selectItem(2);
    tools.runItemMenu(2, "Move Up");
    EXPECT_EQ(shown().items, (std::vector<MenuItem>{items[0], items[2], items[1]}));
    EXPECT_EQ(tools.selectedItem(), 1);
    EXPECT_TRUE(tools.items()[1].toMap()["selected"].toBool());
    tools.moveSelectedItem(1);
    tools.moveSelectedItem(1);
    EXPECT_EQ(shown().items, items) << "the last row moves no further";
    EXPECT_EQ(tools.selectedItem(), 2);
    // Position 2 carried over to a menu of one entry.
    list->newMenu();
    detail->addSeparatorItem();
    const auto before = *engine->dataStore;
    for (const auto& row : detail->items())
        EXPECT_FALSE(row.toMap()["selected"].toBool());
    EXPECT_TRUE(detail->moveUpEnabled());
    detail->moveSelectedItem(-1);
    detail->removeSelectedItem();
    detail->toggleItemActive(7);
    detail->deleteItem(-1);
    EXPECT_EQ(*engine->dataStore, before);
    detail->selectItem(0);
    detail->runItemMenu(0, "Delete");
    EXPECT_TRUE(shown().items.empty());
    EXPECT_EQ(detail->selectedItem(), -1);
    EXPECT_EQ(engine->dataStore->action(EntityID(1))->name, "Say Hi") << "the command stays";
}

TEST_F(MenuEditingTest, ADoubleClickOpensTheCommandsEditorOrSaysItIsGone) {
    auto store = menuStore();
    store.actions.push_back({EntityID(7), "Seven", "MessageShortcut"});
    store.menus[1].items.push_back(commandEntry(7));
    store.menus[1].items.push_back(commandEntry(8));
    start(store);
    auto& tools = edit("Tools");
    tools.editItemCommand(1);  // the shortcut row
    EXPECT_FALSE(tools.sheet()->open());
    tools.editItemCommand(3);
    EXPECT_EQ(tools.sheetKey(), "edit-7");
    ASSERT_TRUE(tools.commandSheetModel());
    EXPECT_FALSE(tools.commandMissing());
    tools.commandSheetModel()->setName("Seven Edited");
    EXPECT_EQ(menusEdited, 0) << "a command edit is no menu edit";
    tools.commandSheetModel()->ok();
    EXPECT_FALSE(tools.sheet()->open());
    tools.editItemCommand(4);
    EXPECT_EQ(tools.sheetKey(), "edit-8");
    EXPECT_TRUE(tools.commandMissing());
    tools.closeSheet();
    EXPECT_FALSE(tools.sheet()->open());
}

TEST_F(MenuEditingTest, EachChangeOfTheMenuTellsTheEngineOnceAndItSavesOnceAfterTheLast) {
    start(menuStore());
    auto& tools = edit("Tools");
    EXPECT_EQ(menusEdited, 0) << "showing a menu is no change";
    const std::string stored = storedDocument();
    for (const char* name : {"T", "Te", "Tea", "Team", "Teams"}) {
        tools.setName(name);
        loop.advanceBy(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(menusEdited, 5);
    EXPECT_EQ(storedDocument(), stored) << "not yet: 0.1 s after the last";
    loop.advanceBy(std::chrono::milliseconds(290));
    EXPECT_EQ(storedDocument(), stored);
    loop.advanceBy(std::chrono::milliseconds(20));
    EXPECT_EQ(storedStore().menu(shown().id)->name, "Teams");
    // Edits of other records, and setting what the menu holds, are none.
    engine->dataStore.edit([](DataStore& store) { store.contexts[0].name = "Office"; });
    tools.setName("Teams");
    tools.setBarSymbolSelection("");
    EXPECT_EQ(menusEdited, 5);
}

TEST_F(MenuEditingTest, TheDisplayOptionsWriteTheirFieldsAndKeepHiddenOnes) {
    start(menuStore());
    auto& tools = edit("Tools");
    EXPECT_EQ(tools.barSymbolIndex(), 0) << "Default";
    const auto options = tools.barSymbolOptions();
    ASSERT_EQ(options.size(), 9);
    EXPECT_EQ(options.front().toMap()["label"], "Default");
    EXPECT_EQ(options.back().toMap()["label"], "Flag");
    tools.setBarSymbolSelection("flame.fill");
    EXPECT_EQ(shown().barSymbolName, "flame.fill");
    EXPECT_EQ(tools.barSymbolIndex(), 6);
    tools.setBarSymbolSelection("");
    EXPECT_EQ(shown().barSymbolName, std::nullopt) << "Default stores none, not empty text";
    engine->dataStore.edit(
        [&](DataStore& store) { store.menus[1].barSymbolName = "imported.symbol"; });
    EXPECT_EQ(tools.barSymbolIndex(), -1);
    EXPECT_EQ(tools.barSymbolSelection(), "imported.symbol");
    tools.setImageInBar(true);
    EXPECT_TRUE(tools.iconPickerShown());
    tools.setImageInBar(false);
    EXPECT_FALSE(tools.iconPickerShown());
    EXPECT_EQ(shown().barSymbolName, "imported.symbol");
    tools.setImageInBar(true);
    engine->dataStore.edit([&](DataStore& store) { store.menus[1].iconData = Bytes{1, 2, 3}; });
    EXPECT_FALSE(tools.iconPickerShown()) << "a custom image hides the presets";
    EXPECT_TRUE(tools.hasImage());
    EXPECT_TRUE(tools.imageUrl().isEmpty()) << "bytes that do not decode show the symbol";
    const struct {
        void (MenuDetailViewModel::*set)(bool);
        bool QVMenu::*field;
    } flags[] = {{&MenuDetailViewModel::setInBar, &QVMenu::inBar},
                 {&MenuDetailViewModel::setNameInBar, &QVMenu::nameInBar},
                 {&MenuDetailViewModel::setShowImage, &QVMenu::showImage},
                 {&MenuDetailViewModel::setShowCombo, &QVMenu::showCombo}};
    for (const auto& flag : flags) {
        const bool was = shown().*flag.field;
        const int calls = menusEdited;
        (tools.*flag.set)(!was);
        EXPECT_EQ(shown().*flag.field, !was);
        EXPECT_EQ(menusEdited, calls + 1);
    }
}

TEST_F(MenuEditingTest, AnImageIsTakenOnlyWhenItIsAReadableImageOfAtMostTenMegabytes) {
    start(menuStore());
    auto& tools = edit("Tools");
    const auto folder = root.path();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((folder / "icon.png").string())));
    {
        std::ofstream text(folder / "notes.png");
        text << "not an image";
        std::ofstream big(folder / "big.png", std::ios::binary);
        big.seekp(10 * 1024 * 1024);
        big.put('\0');
    }
    tools.chooseImage();
    ASSERT_EQ(panels.requests().back().title, "Choose an image for this menu.");
    panels.choose(folder / "icon.png");
    ASSERT_TRUE(shown().iconData);
    const Bytes chosen = *shown().iconData;
    EXPECT_FALSE(tools.imageUrl().isEmpty());
    const struct {
        std::function<void()> answer;
        bool alert;
    } refusals[] = {
        {[&] { panels.cancel(); }, false},
        {[&] { panels.choose(folder / "notes.png"); }, true},
        {[&] { panels.choose(folder / "big.png"); }, true},
        {[&] { panels.choose(folder / "gone.png"); }, true},
    };
    for (const auto& refusal : refusals) {
        tools.chooseImage();
        refusal.answer();
        EXPECT_EQ(shown().iconData, chosen) << "the earlier image stays";
        EXPECT_EQ(alerts.visible(), refusal.alert);
        if (alerts.visible()) alerts.answer(0);
    }
    tools.removeImage();
    EXPECT_FALSE(shown().iconData);
}

// --- adding entries, contexts and launchers ---------------------------------------------------

TEST_F(MenuEditingTest, TheCatalogueHoldsItsCategoriesAndEntries) {
    for (const auto variant : {CatalogueVariant::menu, CatalogueVariant::palette}) {
        EXPECT_EQ(CommandCatalogue::categories(variant).size(), 22u);
        EXPECT_EQ(CommandCatalogue::entries(variant).size(), 136u);
        // Nothing offered refuses on Linux every time it runs.
        for (const auto* entry : CommandCatalogue::entries(variant))
            EXPECT_EQ(linuxRefusal(entry->pluginClass, entry->code), "") << entry->title;
    }
    // The refusals the catalogue leaves out are known to the table.
    EXPECT_NE(linuxRefusal("AppleScriptShortcut", "runText"), "");
    EXPECT_NE(linuxRefusal("ShortcutsAppAction", "run"), "");
    EXPECT_NE(linuxRefusal("FinderWindowShortcut", "showSelection"), "");
    EXPECT_NE(linuxRefusal("SystemShortcut", "dock"), "");
    EXPECT_EQ(linuxRefusal("FinderWindowShortcut", "showFolder"), "");
    const auto order = [](CatalogueVariant variant) {
        std::vector<std::string> names;
        for (const auto& category : CommandCatalogue::categories(variant))
            names.push_back(category.title);
        return names;
    };
    const auto menu = order(CatalogueVariant::menu);
    EXPECT_EQ(menu.front(), "Application");
    EXPECT_EQ(menu.back(), "Qivra");
    const auto palette = order(CatalogueVariant::palette);
    const auto sound = std::find(palette.begin(), palette.end(), "Sound");
    ASSERT_NE(sound, palette.end());
    EXPECT_EQ(*(sound + 1), "Speech");
    const auto& utility = CommandCatalogue::categories(CatalogueVariant::menu)[18];
    EXPECT_EQ(utility.title, "Utility");
    EXPECT_EQ(utility.rows[0].title, "Pause / Wait");
    EXPECT_EQ(utility.rows[0].entries.size(), 14u);
    EXPECT_EQ(utility.rows[1].entry.title, "Show Message");
}

TEST_F(MenuEditingTest, TheAddMenuOffersShortcutsAndOtherMenusOnlyWhenThereAreAny) {
    start(menuStore());
    auto& tools = edit("Tools");
    const auto full = tools.addItemMenu();
    EXPECT_EQ(titles(full).mid(0, 8), (QStringList{"Built-In Items", "Add Separator", "",
                                                   "Shortcuts", "", "Submenu", "", "Application"}));
    EXPECT_EQ(titles(full[5].toMap()["rows"].toList()), QStringList{"Main Menu"})
        << "the edited menu is left out, the main menu offered";
    EXPECT_EQ(titles(full[0].toMap()["rows"].toList()).size(), 9);
    tools.addBuiltInItem(7);
    tools.addSeparatorItem();
    tools.addShortcutItem(1);
    tools.addSubmenuItem(1);
    tools.addSubmenuItem(1);
    const std::vector<MenuItem> added(shown().items.end() - 5, shown().items.end());
    EXPECT_EQ(added, (std::vector<MenuItem>{
                         builtInEntry(BuiltInMenuItem::preferences),
                         {MenuItemType::separator, true, MenuItemParams::separator()},
                         {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(EntityID(1))},
                         {MenuItemType::submenu, true, MenuItemParams::submenuRef(EntityID(1))},
                         {MenuItemType::submenu, true, MenuItemParams::submenuRef(EntityID(1))}}));
    // No shortcuts and no menu but the edited one.
    engine->dataStore.edit([](DataStore& store) {
        store.shortcuts.clear();
        store.menus.resize(1);
    });
    EXPECT_EQ(titles(edit("Main Menu").addItemMenu()).mid(0, 4),
              (QStringList{"Built-In Items", "Add Separator", "", "Application"}));
}

TEST_F(MenuEditingTest, ACatalogueEntryMakesItsCommandAndAnEntryForIt) {
    const auto keyOf = [](const std::string& title, const std::string& pluginClass) {
        const auto entries = CommandCatalogue::entries(CatalogueVariant::menu);
        for (std::size_t key = 0; key < entries.size(); ++key)
            if (entries[key]->title == title && entries[key]->pluginClass == pluginClass)
                return static_cast<int>(key);
        return -1;
    };
    const struct {
        const char* title;
        const char* pluginClass;
        bool suggest;
        const char* name;
        ActionData data;
    } cases[] = {
        {"Launch", "ApplicationShortcut", true, "Launch", {{"subAction", "launch"}}},
        {"Launch", "ApplicationShortcut", false, "Command7", {{"subAction", "launch"}}},
        {"Switch To",
         "ApplicationShortcut",
         true,
         "Switch To",
         {{"subAction", "switchTo"}, {"actionType", 6}}},
        {"Relaunch",
         "ApplicationShortcut",
         true,
         "Relaunch",
         {{"subAction", "relaunch"}, {"actionType", 19}}},
        {"Find & Replace",
         "ClipboardShortcut",
         true,
         "Find & Replace",
         {{"subAction", "findReplace"}, {"actionType", 9}}},
        {"Copy", "FileOperationAction", true, "Copy", {{"subAction", "copy"}}},
        {"Release Key",
         "KeyShortcut",
         true,
         "Release Key",
         {{"subAction", "release"}, {"actionType", 3}}},
        {"Run Shell Command", "CommandShortcut", true, "Run Shell Command", {{"subAction", "run"}}},
        {"Zoom Window", "WindowShortcut", true, "Zoom Window", {{"subAction", "zoom"}}},
    };
    start(menuStore());
    auto& tools = edit("Tools");
    const auto items = shown().items;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        engine->dataStore.edit([&](DataStore& store) {
            erase_if(store.actions, [](const Action& a) { return a.id == EntityID(7); });
            store.nextActionID = 7;
            store.preferences->suggestNameNew = c.suggest;
            store.menus[1].items = items;
        });
        menusEdited = 0;
        tools.selectItem(1);
        const int key = keyOf(c.title, c.pluginClass);
        ASSERT_GE(key, 0);
        tools.addCommandItem(key);
        const auto added = engine->dataStore->action(EntityID(7));
        ASSERT_TRUE(added);
        EXPECT_EQ(added->name, c.name);
        EXPECT_EQ(added->pluginClass, c.pluginClass);
        EXPECT_EQ(added->data, c.data);
        EXPECT_EQ(engine->dataStore->nextActionID, 8u);
        EXPECT_EQ(shown().items.back(), commandEntry(7));
        EXPECT_EQ(tools.selectedItem(), 1) << "the selection stays";
        EXPECT_EQ(menusEdited, 1);
    }
}

TEST_F(MenuEditingTest, TheLauncherMenuMakesItsTriggerAndAReferenceAtTheEnd) {
    const auto keyOf = [](const std::string& title) {
        const auto& entries = MenuLauncherEntries::fixedTriggers();
        for (std::size_t key = 0; key < entries.size(); ++key)
            if (entries[key].title == title) return static_cast<int>(key);
        return -1;
    };
    EXPECT_EQ(MenuLauncherEntries::fixedTriggers().size(), 11u);
    // A calendar launcher never fires here: its row says so.
    const struct {
        const char* title;
        TriggerType trigger;
        const char* stored;
        const char* row;
    } cases[] = {
        {"After Startup", SystemEventType::boot, R"({"system":{"_0":0}})", "After Startup"},
        {"At First Activation", ContextTriggerMode::specific, R"({"context":{"_0":0}})",
         "At First Activation"},
        {"At Each Activation", ContextTriggerMode::any, R"({"context":{"_0":1}})",
         "At Each Activation"},
        {"Any To Do Changed", CalendarTriggerType::toDo, R"({"calendarChange":{"_0":1}})",
         "Any To Do Changed (does not fire on Linux)"},
        {"Lost Access", NetworkTriggerType::lost, R"({"networkChange":{"_0":1}})", "Lost Access"},
    };
    start(menuStore());
    auto& tools = edit("Tools");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        engine->dataStore.edit([](DataStore& store) {
            store.launchers.clear();
            store.nextLauncherID = 12;
            store.menus[1].launchers.clear();
        });
        for (int time = 0; time < 2; ++time)
            tools.addLauncherEntry(keyOf(c.title));
        const auto& launchers = engine->dataStore->launchers;
        ASSERT_EQ(launchers.size(), 2u);
        EXPECT_EQ(launchers[0], (Launcher{EntityID(12), c.trigger}));
        EXPECT_EQ(launchers[1], (Launcher{EntityID(13), c.trigger}));
        EXPECT_EQ(engine->dataStore->nextLauncherID, 14u);
        EXPECT_EQ(shown().launchers,
                  (std::vector<LauncherReference>{{EntityID(12), true}, {EntityID(13), true}}));
        EXPECT_EQ(titles(tools.launchers()), (QStringList{c.row, c.row}));
        const auto document = Json::parse(engine->dataStore->encodeDocument());
        EXPECT_EQ(document["launchers"][0]["trigger"].dump(), c.stored);
    }
}

TEST_F(MenuEditingTest, ThePickerOffersEachContextOnceAndNoneAttached) {
    const auto context = [](std::uint32_t id, const char* name,
                            ContextType type = ContextType::appActivated,
                            std::optional<std::string> path = std::nullopt) {
        return Context{
            .id = EntityID(id), .name = name, .contextType = type, .applicationPath = path};
    };
    const std::vector<Context> contexts{
        context(1, "Mail"), context(2, " mail\n", ContextType::appActivated, ""),
        context(3, "Code"), context(4, "mail", ContextType::appDeactivated)};
    const struct {
        EntityIDSet used;
        QStringList offered;
    } cases[] = {
        {{}, {"Mail", "Code", "mail"}},
        {{EntityID(1)}, {"Code", "mail"}},
        {{EntityID(1), EntityID(3), EntityID(4)}, {"No more contexts"}},
    };
    for (const auto& c : cases) {
        const auto entries = ContextPicker::pickerEntries(contexts, c.used);
        EXPECT_EQ(titles(entries), c.offered);
        EXPECT_EQ(entries.back().toMap()["enabled"].toBool(),
                  c.offered.back() != "No more contexts");
    }
    EXPECT_EQ(titles(ContextPicker::pickerEntries({}, {})), QStringList{"No more contexts"});
}

TEST_F(MenuEditingTest, ContextsAreAttachedOnceAndRemovedWithoutTheirRecord) {
    auto store = menuStore();
    store.contexts.push_back(Context{.id = store.nextContext(), .name = "Home"});
    start(store);
    auto& tools = edit("Tools");
    EXPECT_EQ(titles(tools.contextPickerEntries()), QStringList{"Home"});
    tools.toggleContextActive(0);
    tools.addMenuContext(1);
    EXPECT_EQ(shown().contexts, (std::vector<ContextReference>{{EntityID(1), false}}))
        << "an inactive reference stays as it is";
    tools.addMenuContext(2);
    EXPECT_EQ(titles(tools.contextPickerEntries()), QStringList{"No more contexts"});
    engine->dataStore.edit([](DataStore& store) { store.contexts.erase(store.contexts.begin()); });
    EXPECT_EQ(titles(tools.contexts()), (QStringList{"Unknown", "Home"}));
    tools.selectContext(0);
    tools.removeSelectedContext();
    tools.removeSelectedContext();
    EXPECT_EQ(shown().contexts, (std::vector<ContextReference>{{EntityID(2), true}}));
    EXPECT_EQ(engine->dataStore->contexts.size(), 1u);
}

TEST_F(MenuEditingTest, TheHotkeySheetAddsOneLauncherFromTheRecordedKeys) {
    auto store = menuStore();
    store.nextLauncherID = 5;
    start(store);
    auto& tools = edit("Tools");
    tools.selectLauncher(0);
    tools.addLauncherEntry(-1);
    EXPECT_EQ(tools.sheetKey(), "config-hotkey");
    auto* sheet = tools.hotkeySheetModel();
    ASSERT_TRUE(sheet);
    const DataStore before = *engine->dataStore;
    EXPECT_FALSE(sheet->addEnabled());
    EXPECT_EQ(sheet->currentText(), "");
    sheet->add();
    EXPECT_EQ(*engine->dataStore, before) << "Add does nothing before keys are recorded";
    record(sheet->recorder(), Qt::Key_A, Qt::ControlModifier);
    const std::string ctrlA = keys.displayString(0, ctrl);
    EXPECT_EQ(sheet->currentText().toStdString(), "Current: " + ctrlA + " (key down)");
    sheet->setReleaseOnly(true);
    EXPECT_EQ(sheet->currentText().toStdString(), "Current: " + ctrlA + " (key up)");
    sheet->setReleaseOnly(false);
    sheet->recorder()->clear();
    EXPECT_FALSE(sheet->addEnabled());
    record(sheet->recorder(), Qt::Key_A, Qt::ControlModifier);
    sheet->add();
    EXPECT_FALSE(tools.sheet()->open());
    EXPECT_EQ(engine->dataStore->launchers.back(),
              (Launcher{EntityID(5), HotkeyTrigger{.keycode = 0, .modifiers = ctrl}}));
    EXPECT_EQ(engine->dataStore->nextLauncherID, 6u);
    EXPECT_EQ(shown().launchers, (std::vector<LauncherReference>{{EntityID(5), true}}));
    EXPECT_EQ(menusEdited, 1);
    // Opened again: empty; Cancel writes nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tools.addLauncherEntry(-1);
    ASSERT_TRUE(tools.hotkeySheetModel());
    EXPECT_FALSE(tools.hotkeySheetModel()->addEnabled());
    EXPECT_FALSE(tools.hotkeySheetModel()->releaseOnly());
    record(tools.hotkeySheetModel()->recorder(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    const DataStore afterFirst = *engine->dataStore;
    tools.hotkeySheetModel()->cancel();
    EXPECT_EQ(*engine->dataStore, afterFirst);
}

// The shortcut editor's Add Command sheet lists every kind once, in the
// catalogue's groups, with its help; the kinds Linux lacks say why.
TEST_F(MenuEditingTest, TheAddCommandSheetGroupsEveryKindAndNamesWhatLinuxRefuses) {
    DataStore store;
    store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Mail"});
    auto& window = open(store);
    window.shortcutList()->select(1);
    auto& detail = *window.shortcutDetail();
    std::map<int, QVariantMap> kinds;
    std::map<std::string, QString> groupOf;  // by plugin class
    QStringList groups;
    for (const auto& group : detail.commandGroups()) {
        groups << group.toMap()["title"].toString();
        for (const auto& kind : group.toMap()["kinds"].toList()) {
            const int index = kind.toMap()["kind"].toInt();
            kinds.emplace(index, kind.toMap());
            groupOf[std::string(qivra::pluginClass(
                allPluginTypes()[static_cast<std::size_t>(index)]))] = groups.back();
        }
    }
    EXPECT_EQ(kinds.size(), allPluginTypes().size()) << "each kind once";
    EXPECT_EQ(groups.removeDuplicates(), 0) << "a group's kinds stand together";
    // A kind the catalogue offers stands in the first category offering it.
    std::map<std::string, std::string> firstCategory;
    for (const auto& category : CommandCatalogue::categories(CatalogueVariant::menu))
        for (const auto& row : category.rows) {
            firstCategory.emplace(row.entry.pluginClass, category.title);
            for (const auto& entry : row.entries)
                firstCategory.emplace(entry.pluginClass, category.title);
        }
    firstCategory.erase("");
    for (const auto& [pluginClass, category] : firstCategory)
        EXPECT_EQ(groupOf[pluginClass].toStdString(), category) << pluginClass;
    for (const auto& [index, kind] : kinds) {
        const std::string_view pluginClass =
            qivra::pluginClass(allPluginTypes()[static_cast<std::size_t>(index)]);
        const bool refuses =
            pluginClass == "AppleScriptShortcut" || pluginClass == "ShortcutsAppAction";
        EXPECT_EQ(!kind["refusal"].toString().isEmpty(), refuses) << pluginClass;
        EXPECT_FALSE(kind["help"].toString().isEmpty()) << pluginClass;
        EXPECT_NE(kind["symbol"].toString(), "command") << pluginClass;
    }
    // A refused kind is listed but adds nothing.
    for (const auto& [index, kind] : kinds)
        if (!kind["refusal"].toString().isEmpty()) detail.addCommand(index);
    EXPECT_TRUE(engine->dataStore->actions.empty());
    EXPECT_TRUE(engine->dataStore->shortcuts[0].actions.empty());
    const struct {
        const char* search;
        std::size_t kinds;
    } searches[] = {{"applescript", 1}, {"do not DISTURB", 1}, {"zzz", 0}};
    for (const auto& c : searches) {
        std::size_t found = 0;
        for (const auto& group : detail.commandGroups(c.search))
            found += static_cast<std::size_t>(group.toMap()["kinds"].toList().size());
        EXPECT_EQ(found, c.kinds) << c.search;
    }
}

// The Menus tab of the editor window: the list follows the window's search
// and sidebar context, the editor follows the list's selection, and the
// toolbar's "+" makes a menu.
TEST_F(MenuEditingTest, TheWindowsMenusTabFollowsItsSearchAndSidebar) {
    auto& window = open(menuStore());
    window.setTab(MainTab::menus);
    auto& menus = *window.menuList();
    window.setSearchText("tool");
    EXPECT_EQ(menus.count(), 1);
    window.selectSidebarKey("context:1");
    window.setSearchText("");
    EXPECT_EQ(menus.count(), 2);
    window.createNewItem();
    EXPECT_EQ(engine->dataStore->menus.back().contexts,
              (std::vector<ContextReference>{{EntityID(1), true}}));
    EXPECT_EQ(window.menuDetail()->menuID(), engine->dataStore->menus.back().id);
    EXPECT_EQ(window.menuDetail()->name(), "New Menu");
}

}  // namespace
}  // namespace qivra::editor
