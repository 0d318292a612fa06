#include "app/MenuEntries.h"

#include <gtest/gtest.h>

#include "platform/system/DisplaySession.h"
#include "tests/app/BuiltInMenuItem.h"

namespace qivra::app {
namespace {

using Kind = MenuEntry::Kind;

Shortcut shortcutNamed(std::uint32_t id, std::string name, bool active = true) {
    Shortcut shortcut{EntityID(id), std::move(name)};
    shortcut.isActive = active;
    return shortcut;
}

std::vector<std::string> titles(const std::vector<MenuEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries)
        out.push_back(entry.kind == Kind::separator ? "---" : entry.title);
    return out;
}

TEST(MenuEntriesTest, StatusLinesCountShortcutsAsTheEngineStands) {
    DataStore one;
    one.shortcuts = {shortcutNamed(1, "a"), shortcutNamed(2, "b", false)};
    DataStore three;
    three.shortcuts = {shortcutNamed(1, "a"), shortcutNamed(2, "b", false), shortcutNamed(3, "c")};
    const EngineState running{true, true, true, {}};
    const EngineState paused{true, true, false, {}};
    const EngineState stopped{true, false, false, {}};
    EXPECT_EQ(barStatusLine(running, one), "Engine Running - 1 shortcut");
    EXPECT_EQ(barStatusLine(running, three), "Engine Running - 2 shortcuts");
    EXPECT_EQ(barStatusLine(stopped, three), "Engine Stopped");
    EXPECT_EQ(barStatusLine(EngineState{}, three), "Engine Stopped");
    EXPECT_EQ(extraStatusLine(stopped, three), "Start Engine — 3 shortcuts");
    EXPECT_EQ(extraStatusLine(running, three), "Engine Running — 2 shortcuts");
    EXPECT_EQ(extraStatusLine(paused, one), "Keyboard Paused — 1 shortcut");
    EXPECT_EQ(extraStatusSymbol(stopped), "circle");
    EXPECT_EQ(extraStatusSymbol(running), "circle.fill");
    EXPECT_EQ(extraStatusSymbol(paused), "pause.circle");
}

TEST(MenuEntriesTest, AMenuShowsItsActiveItemsAndStopsAtACycle) {
    DataStore store;
    store.shortcuts = {shortcutNamed(1, "Daily & <b>Report</b>")};
    store.actions = {{EntityID(5), "Open link", "URLShortcut", {}}};
    QVMenu outer{EntityID(1), "Outer"};
    QVMenu inner{EntityID(2), "Inner"};
    outer.items = {testing::builtInItem(MenuItemParams::shortcutRef(1)),
                   testing::builtInItem(MenuItemParams::shortcutRef(1), false),
                   testing::builtInItem(MenuItemParams::shortcutRef(99)),
                   testing::builtInItem(MenuItemParams::actionRef(5)),
                   testing::builtInItem(MenuItemParams::labeledSeparator("")),
                   testing::builtInItem(MenuItemParams::labeledSeparator("Tools")),
                   testing::builtInItem(MenuItemParams::submenuRef(2)),
                   testing::builtInItem(MenuItemParams::submenuRef(42))};
    inner.items = {testing::builtInItem(MenuItemParams::submenuRef(1)),
                   testing::builtInItem(MenuItemParams::submenuRef(2)),
                   testing::builtInItem(MenuItemParams::builtIn(BuiltInMenuItem::quit))};
    store.menus = {outer, inner};
    std::vector<EntityID> ran;
    MenuActions actions;
    actions.runShortcut = [&](EntityID id) { ran.push_back(id); };

    const auto entries = buildMenu(outer, store, {}, actions);
    EXPECT_EQ(titles(entries), (std::vector<std::string>{"Daily & <b>Report</b>", "Open link",
                                                         "---", "Tools", "Inner"}));
    EXPECT_EQ(entries[1].symbol, "link");
    EXPECT_EQ(entries[3].kind, Kind::label);
    EXPECT_FALSE(entries[3].enabled);
    ASSERT_EQ(entries[4].kind, Kind::submenu);
    EXPECT_EQ(titles(entries[4].children), std::vector<std::string>{"Quit Qivra Pro"})
        << "both submenus lead back to a menu on the path";
    entries[0].action();
    EXPECT_EQ(ran, std::vector<EntityID>{EntityID(1)});
}

TEST(MenuEntriesTest, TheExtraEndsWithQuitAndGroupsLongShortcutLists) {
    DataStore store;
    for (std::uint32_t id = 1; id <= 26; ++id)
        store.shortcuts.push_back(shortcutNamed(id, "S" + std::to_string(100 + id)));
    int quits = 0;
    MenuActions actions;
    actions.quit = [&] { ++quits; };
    const auto entries = buildExtraMenu(store, {true, false, false, {}}, actions);
    EXPECT_EQ(titles(entries), (std::vector<std::string>{
                                   "Start Engine", "---", "All Shortcuts…", "---", "Online Manual…",
                                   "Preferences…", "Open Editor...", "---", "Quit Qivra Pro"}));
    EXPECT_EQ(entries[2].children.size(), 2u) << "26 shortcuts make two groups of at most 25";
    entries.back().action();
    EXPECT_EQ(quits, 1);

    store.shortcuts.resize(25);
    EXPECT_EQ(buildExtraMenu(store, {}, actions)[2].children.size(), 25u);

    QVMenu main = QVMenu::defaultMainMenu(EntityID(7));
    main.items.push_back(testing::builtInItem(MenuItemParams::builtIn(BuiltInMenuItem::quit)));
    store.menus = {main};
    const auto withMain = buildExtraMenu(store, {true, true, true, {{"Daily", true}}}, actions);
    EXPECT_EQ(withMain.front().title, "Engine Running — 25 shortcuts");
    EXPECT_EQ(withMain.front().symbol, "circle.fill");
    EXPECT_EQ(std::count_if(withMain.begin(), withMain.end(),
                            [](const MenuEntry& e) { return e.title == "Quit Qivra Pro"; }),
              1);
    EXPECT_EQ(withMain.back().title, "Quit Qivra Pro");
    EXPECT_NE(
        std::find_if(withMain.begin(), withMain.end(),
                     [](const MenuEntry& e) { return e.title == "Last run: Daily — failed"; }),
        withMain.end());
}

// In a Wayland session the bolt's menu opens with the limit, above the
// main menu's entries or the default ones; on X11 nothing is added.
TEST(MenuEntriesTest, TheExtraNamesAWaylandSessionsLimitFirst) {
    DataStore store;
    store.shortcuts.push_back(shortcutNamed(1, "Daily"));
    const EngineState wayland{true, true, true, {}, platform::waylandLimitText};
    for (const bool withMain : {false, true}) {
        SCOPED_TRACE(withMain);
        if (withMain) store.menus = {QVMenu::defaultMainMenu(EntityID(7))};
        const auto entries = buildExtraMenu(store, wayland, {});
        ASSERT_GE(entries.size(), 3u);
        EXPECT_EQ(entries[0].title,
                  "Wayland session: hotkeys and typing reach only X11 (XWayland) windows.");
        EXPECT_EQ(entries[0].kind, MenuEntry::Kind::label);
        EXPECT_EQ(entries[1].kind, MenuEntry::Kind::separator);
        EXPECT_NE(entries[2].title.find("Engine Running"), std::string::npos);
        const auto onX11 = buildExtraMenu(store, {true, true, true, {}}, {});
        const auto shown = titles(entries);
        EXPECT_EQ(titles(onX11), std::vector<std::string>(shown.begin() + 2, shown.end()));
    }
}

// Listening and Voice Wake work from the tray: each entry shows its state
// and switches it; without speech the submenu says so.
TEST(MenuEntriesTest, TheSpeechEntriesShowAndSwitchListeningAndVoiceWake) {
    DataStore store;
    store.menus = {QVMenu::defaultMainMenu(EntityID(7))};
    const auto speechEntries = [&](const MenuActions& actions) {
        const auto entries = buildExtraMenu(store, {}, actions);
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [](const MenuEntry& e) { return e.title == "Speech"; });
        return found == entries.end() ? std::vector<MenuEntry>{} : found->children;
    };
    EXPECT_EQ(titles(speechEntries({})),
              (std::vector<std::string>{"Speech is not available here"}));

    bool listening = false, wake = true;
    MenuActions actions;
    actions.speech = MenuActions::Speech{[&] { return listening; }, [&] { return wake; },
                                         [&] { listening = !listening; }, [&] { wake = !wake; }};
    auto entries = speechEntries(actions);
    EXPECT_EQ(titles(entries), (std::vector<std::string>{"Start Listening", "Voice Wake: ON"}));
    entries[0].action();
    entries[1].action();
    EXPECT_EQ(titles(speechEntries(actions)),
              (std::vector<std::string>{"Stop Listening", "Voice Wake: OFF"}));
}

}  // namespace
}  // namespace qivra::app
