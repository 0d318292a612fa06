#include <gtest/gtest.h>

#include <functional>

#include "models/store/DataStore.h"
#include "models/store/HotkeyActivation.h"

namespace qivra {
namespace {

Shortcut shortcutWith(std::uint32_t id, std::string name, std::vector<EntityID> commands = {}) {
    Shortcut shortcut;
    shortcut.id = id;
    shortcut.name = std::move(name);
    for (EntityID command : commands)
        shortcut.actions.push_back({command, true});
    return shortcut;
}

Action command(std::uint32_t id, std::string name, std::string pluginClass = "PauseShortcut",
               ActionData data = {}) {
    return {id, std::move(name), std::move(pluginClass), std::move(data), std::nullopt};
}

TEST(DataStoreEditingTest, MakeMenuAndPaletteUseThePreferences) {
    DataStore store;
    store.preferences->menuNameInBar = false;
    store.preferences->paletteItemsType = 3;
    const QVMenu menu = store.makeMenu("Tools", {});
    EXPECT_EQ(menu.id, EntityID(1));
    EXPECT_EQ(store.nextMenuID, 2u);
    EXPECT_TRUE(menu.inBar && menu.imageIsTemplate && !menu.nameInBar && !menu.isMainMenu);
    EXPECT_TRUE(store.menus.empty());
    const Palette palette = store.makePalette("Pad", {});
    EXPECT_EQ(palette.id, EntityID(1));
    EXPECT_EQ(palette.itemsType, PaletteItemLayoutType::imageBottom);
    EXPECT_EQ(palette.location, "32,32");
}

TEST(DataStoreEditingTest, LinkingAppendsEvenWithoutAShortcut) {
    DataStore store;
    store.shortcuts.push_back(shortcutWith(1, "S"));
    store.preferences->defaultCommandRepeatCount = 0;
    store.preferences->defaultCommandPause = -2.5;
    EXPECT_FALSE(store.linkAction(command(7, "lost"), 9));
    EXPECT_EQ(store.actions.size(), 1u);
    EXPECT_TRUE(store.linkAction(command(8, "kept"), 1));
    const ActionReference& reference = store.shortcuts[0].actions.at(0);
    EXPECT_EQ(reference.actionID, EntityID(8));
    EXPECT_EQ(reference.runParams, (RunParams{-1, 0}));
    EXPECT_EQ(reference.resultParams, store.preferences->commandResultParams());

    EXPECT_FALSE(store.linkLauncher({3, SystemEventType::boot, std::nullopt}, 9));
    EXPECT_TRUE(store.linkLauncher({4, SystemEventType::wake, std::nullopt}, 1));
    EXPECT_FALSE(store.linkContext(
        {5, "c", ContextType::anyAppActivated, std::nullopt, {}, std::nullopt}, 9));
    EXPECT_EQ(store.launchers.size(), 2u);
    EXPECT_EQ(store.contexts.size(), 1u);
    EXPECT_EQ(store.shortcuts[0].launchers, (std::vector<LauncherReference>{{4, true}}));
}

TEST(DataStoreEditingTest, UnlinkRemovesEveryCopyButOnlyOneShortcutsReferences) {
    DataStore store;
    store.actions = {command(7, "a"), command(8, "b"), command(7, "dup")};
    store.shortcuts = {shortcutWith(1, "one", {7, 8, 7}), shortcutWith(2, "two", {7})};
    store.unlinkAction(7, 1);
    EXPECT_EQ(store.actions.size(), 1u);
    EXPECT_EQ(store.shortcuts[0].actions.size(), 1u);
    EXPECT_EQ(store.shortcuts[1].actions.size(), 1u);
}

TEST(DataStoreEditingTest, DuplicateCopiesCommandsWhenAsked) {
    DataStore store;
    store.actions = {command(7, "seven")};
    store.nextActionID = 8;
    store.nextShortcutID = 2;
    Shortcut source = shortcutWith(1, "Open Mail", {7, 7, 99});
    source.actions[1].isActive = false;
    source.launchers = {{3, true}};
    store.shortcuts = {source};

    const auto copyID = store.duplicateShortcut(1);
    ASSERT_EQ(copyID, EntityID(2));
    const Shortcut copy = store.shortcuts.back();
    EXPECT_EQ(copy.name, "Open Mail Copy");
    EXPECT_EQ(copy.actions[0].actionID, EntityID(8));
    EXPECT_EQ(copy.actions[1].actionID, EntityID(9));
    EXPECT_FALSE(copy.actions[1].isActive);
    EXPECT_EQ(copy.actions[2].actionID, EntityID(99));  // missing command: unchanged
    EXPECT_EQ(copy.launchers, source.launchers);
    EXPECT_EQ(store.actions.size(), 3u);
    EXPECT_EQ(store.nextActionID, 10u);
    EXPECT_EQ(store.shortcut(8), std::nullopt);
    EXPECT_EQ(store.action(9)->name, "seven");

    store.preferences->copyCommandsOnDuplicate = false;
    const auto shared = store.duplicateShortcut(2);
    EXPECT_EQ(store.shortcuts.back().name, "Open Mail Copy Copy");
    EXPECT_EQ(store.shortcuts.back().actions, copy.actions);
    EXPECT_EQ(store.actions.size(), 3u);
    EXPECT_EQ(shared, EntityID(3));
    EXPECT_FALSE(store.duplicateShortcut(42));
}

TEST(DataStoreEditingTest, DuplicateRefusedWholeWhenIdentifiersRunOut) {
    DataStore store;
    store.actions = {command(7, "seven")};
    store.shortcuts = {shortcutWith(1, "S", {7, 7})};
    store.nextActionID = 4294967294u;  // room for one command, not two
    const DataStore before = store;
    EXPECT_THROW(store.duplicateShortcut(1), IdentifierExhausted);
    EXPECT_EQ(store, before);
}

TEST(DataStoreEditingTest, EnsureMainMenu) {
    DataStore store;
    const EntityID id = store.ensureMainMenu();
    EXPECT_EQ(id, EntityID(1));
    ASSERT_EQ(store.menus.size(), 1u);
    EXPECT_EQ(store.menus[0].items.size(), 11u);
    EXPECT_EQ(store.ensureMainMenu(), id);
    EXPECT_EQ(store.menus.size(), 1u);
    EXPECT_EQ(store.menus[0], QVMenu::defaultMainMenu(1));

    const auto builtIn = [](BuiltInMenuItem item) {
        return MenuItem{MenuItemType::builtIn, true, MenuItemParams::builtIn(item)};
    };
    const MenuItem running = builtIn(BuiltInMenuItem::runningApplications);
    store.menus[0].items = {builtIn(BuiltInMenuItem::statusLine), builtIn(BuiltInMenuItem::quit)};
    store.ensureMainMenu();
    EXPECT_EQ(store.menus[0].items,
              (std::vector<MenuItem>{builtIn(BuiltInMenuItem::statusLine), running,
                                     builtIn(BuiltInMenuItem::quit)}));
    store.menus[0].items = {builtIn(BuiltInMenuItem::quit)};
    store.ensureMainMenu();
    EXPECT_EQ(store.menus[0].items,
              (std::vector<MenuItem>{running, builtIn(BuiltInMenuItem::quit)}));
    store.ensureMainMenu();
    EXPECT_EQ(store.menus[0].items.size(), 2u);
}

TEST(DataStoreEditingTest, SanitizeLegacyMenus) {
    DataStore store;
    store.actions = {command(1, "Online Manual"), command(2, "Online Manual 2"),
                     command(3, "OTHER APPS...")};
    store.shortcuts = {shortcutWith(5, "wraps filler", {3}), shortcutWith(6, "empty")};
    QVMenu legacy;
    legacy.id = 10;
    legacy.name = "QiVRA";
    legacy.inBar = true;
    legacy.items = {{MenuItemType::action, true, MenuItemParams::actionRef(2)}};
    QVMenu fillers;
    fillers.id = 11;
    fillers.name = "Fillers";
    fillers.inBar = true;
    fillers.items = {{MenuItemType::action, true, MenuItemParams::actionRef(1)},
                     {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(5)},
                     {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(6)},
                     {MenuItemType::action, true, MenuItemParams::actionRef(2)}};
    QVMenu hiddenEmpty;
    hiddenEmpty.id = 12;
    hiddenEmpty.contexts = {{1, true}};
    QVMenu hiddenWithLauncher;
    hiddenWithLauncher.id = 13;
    hiddenWithLauncher.launchers = {{1, true}};
    store.menus = {legacy, fillers, hiddenEmpty, hiddenWithLauncher};

    // Without a main menu the in-bar legacy menu survives this call.
    store.ensureMainMenu();
    ASSERT_EQ(store.menus.size(), 4u);
    EXPECT_EQ(store.menus[1].id, EntityID(10));
    EXPECT_EQ(store.menus[2].items,
              (std::vector<MenuItem>{{MenuItemType::shortcut, true, MenuItemParams::shortcutRef(6)},
                                     {MenuItemType::action, true, MenuItemParams::actionRef(2)}}));
    EXPECT_EQ(store.menus[3].id, EntityID(13));
    store.ensureMainMenu();
    ASSERT_EQ(store.menus.size(), 3u);
    EXPECT_EQ(store.menus[1].id, EntityID(11));
}

TEST(DataStoreEditingTest, AppLauncherShortcuts) {
    DataStore store;
    store.actions = {
        command(1, "none", "ApplicationShortcut"),
        command(2, "switch", "ApplicationShortcut",
                {{"actionType", "6"}, {"path", "/Other/Mail.app"}}),
        command(3, "legacy", "ApplicationShortcut", {{"Action", 10}, {"AppName", "Safari"}}),
        command(4, "quit", "ApplicationShortcut", {{"actionType", 2}, {"appName", "Notes"}}),
        command(5, "typed", "KeyboardShortcut", {{"actionType", 1}}),
    };
    store.shortcuts = {shortcutWith(1, "A", {1}), shortcutWith(2, "B", {2}),
                       shortcutWith(3, "C", {3}), shortcutWith(4, "Notes", {4}),
                       shortcutWith(5, "E", {5}), shortcutWith(6, "F")};
    EXPECT_FALSE(store.isAppLauncherShortcut(store.shortcuts[0]));
    EXPECT_TRUE(store.isAppLauncherShortcut(store.shortcuts[1]));
    EXPECT_TRUE(store.isAppLauncherShortcut(store.shortcuts[2]));
    EXPECT_FALSE(store.isAppLauncherShortcut(store.shortcuts[3]));
    EXPECT_FALSE(store.isAppLauncherShortcut(store.shortcuts[4]));
    EXPECT_FALSE(store.isAppLauncherShortcut(store.shortcuts[5]));
    store.shortcuts[1].isActive = false;
    EXPECT_FALSE(store.isAppLauncherShortcut(store.shortcuts[1]));
    store.shortcuts[1].isActive = true;

    const auto found = [&](std::optional<std::string> name, std::optional<std::string> path) {
        const auto shortcut = store.appLauncherShortcut({std::move(name), std::move(path)});
        return shortcut ? shortcut->name : "none";
    };
    EXPECT_EQ(found("Mail", "/Applications/Mail.app"), "B");     // same file name elsewhere
    EXPECT_EQ(found("Mail", "/Applications/mail.app"), "none");  // file names compare exactly
    EXPECT_EQ(found("SAFARI", std::nullopt), "C");               // AppName, ignoring case
    EXPECT_EQ(found("b", std::nullopt), "B");                    // the shortcut's own name
    EXPECT_EQ(found("Notes", "/Applications/Notes.app"), "none");
}

TEST(HotkeyActivationTest, ShortcutsThenMenusThenPalettes) {
    DataStore store;
    Shortcut inactive = shortcutWith(1, "off");
    inactive.isActive = false;
    inactive.launchers = {{1, true}};
    Shortcut viaInactiveReference = shortcutWith(2, "ref off");
    viaInactiveReference.launchers = {{2, false}};
    Shortcut open = shortcutWith(3, "open");
    open.launchers = {{3, true}};
    Shortcut restricted = shortcutWith(4, "restricted");
    restricted.launchers = {{4, true}};
    restricted.contexts = {{50, false}, {51, true}};
    store.shortcuts = {inactive, viaInactiveReference, open, restricted};
    QVMenu menu;
    menu.launchers = {{5, true}};
    menu.contexts = {{52, true}};
    store.menus = {menu};
    Palette closed;
    closed.launchers = {{6, true}};
    closed.contexts = {{53, false}};
    Palette free;
    free.launchers = {{7, true}};
    store.palettes = {closed, free};

    struct Case {
        std::uint32_t launcher;
        EntityIDSet active;
        bool target;
    };
    for (const auto& [launcher, active, target] : std::initializer_list<Case>{
             {1, {}, false},
             {2, {}, false},
             {3, {}, true},
             {3, {99}, true},
             {4, {50}, false},
             {4, {51}, true},
             {5, {}, false},
             {5, {52}, true},
             {6, {53}, false},
             {7, {}, true},
             {8, {}, false},
         }) {
        EXPECT_EQ(HotkeyActivation::hasActiveTarget(launcher, store, active), target) << launcher;
    }
}

// Only an edit of what decides a watched launcher's target counts: the
// references to it, and the switch and contexts of a shortcut holding one,
// and the contexts of a palette holding one.
TEST(HotkeyActivationTest, TargetsMayDifferOnlyWhereAWatchedLauncherIsReferenced) {
    DataStore before;
    Shortcut withHotkey = shortcutWith(1, "hotkey");
    withHotkey.launchers = {{10, true}, {20, true}};
    Shortcut withDate = shortcutWith(2, "date");
    withDate.launchers = {{21, true}};
    before.shortcuts = {withHotkey, withDate};
    QVMenu menu;
    menu.launchers = {{11, true}};
    before.menus = {menu};
    Palette palette;
    palette.launchers = {{12, true}};
    before.palettes = {palette, Palette{}};
    const auto watched = [](EntityID id) { return id >= EntityID(10) && id <= EntityID(12); };

    struct Case {
        const char* edit;
        std::function<void(DataStore&)> change;
        bool mayDiffer;
    };
    for (const auto& [edit, change, mayDiffer] : std::initializer_list<Case>{
             {"none", [](DataStore&) {}, false},
             {"a date reference beside the hotkey",
              [](DataStore& s) {
                  s.shortcuts[0].launchers.push_back({22, true});
              },
              false},
             {"a date reference before the hotkey",
              [](DataStore& s) {
                  s.shortcuts[0].launchers.insert(s.shortcuts[0].launchers.begin(), {22, true});
              },
              false},
             {"the other date reference removed",
              [](DataStore& s) { s.shortcuts[0].launchers.pop_back(); }, false},
             {"renamed", [](DataStore& s) { s.shortcuts[0].name = "renamed"; }, false},
             {"a shortcut without hotkeys off",
              [](DataStore& s) { s.shortcuts[1].isActive = false; }, false},
             {"a shortcut without hotkeys limited",
              [](DataStore& s) {
                  s.shortcuts[1].contexts = {{50, true}};
              },
              false},
             {"the hotkey's shortcut off", [](DataStore& s) { s.shortcuts[0].isActive = false; },
              true},
             {"the hotkey's shortcut limited",
              [](DataStore& s) {
                  s.shortcuts[0].contexts = {{50, true}};
              },
              true},
             {"the hotkey's reference off",
              [](DataStore& s) { s.shortcuts[0].launchers[0].isActive = false; }, true},
             {"the hotkey's reference removed",
              [](DataStore& s) {
                  s.shortcuts[0].launchers.erase(s.shortcuts[0].launchers.begin());
              },
              true},
             {"the hotkey referenced again",
              [](DataStore& s) {
                  s.shortcuts[1].launchers.push_back({10, true});
              },
              true},
             {"a menu changed", [](DataStore& s) { s.menus[0].name = "Tools"; }, true},
             {"a palette added", [](DataStore& s) { s.palettes.emplace_back(); }, true},
             {"the hotkey's palette resized",
              [](DataStore& s) { s.palettes[0].itemsImageSize = 64; }, false},
             {"a palette without hotkeys limited",
              [](DataStore& s) {
                  s.palettes[1].contexts = {{50, true}};
              },
              false},
             {"the hotkey's palette limited",
              [](DataStore& s) {
                  s.palettes[0].contexts = {{50, true}};
              },
              true},
             {"the palette's hotkey reference off",
              [](DataStore& s) { s.palettes[0].launchers[0].isActive = false; }, true},
             {"the palette's hotkey referenced again",
              [](DataStore& s) {
                  s.palettes[1].launchers.push_back({12, true});
              },
              true},
             {"a shortcut added",
              [](DataStore& s) { s.shortcuts.push_back(shortcutWith(3, "new")); }, true},
             {"shortcuts reordered",
              [](DataStore& s) { std::swap(s.shortcuts[0], s.shortcuts[1]); }, true},
         }) {
        DataStore after = before;
        change(after);
        EXPECT_EQ(HotkeyActivation::targetsMayDiffer(before, after, watched), mayDiffer) << edit;
    }
}

}  // namespace
}  // namespace qivra
