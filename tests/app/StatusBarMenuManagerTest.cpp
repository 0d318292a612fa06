#include "app/StatusBarMenuManager.h"

#include <gtest/gtest.h>

#include "tests/app/BuiltInMenuItem.h"

#include "platform/sim/SimStatusBar.h"
#include "platform/sim/SimulatedKeyboardLayout.h"

namespace qivra::app {
namespace {

using Kind = MenuEntry::Kind;

QVMenu barMenu(std::uint32_t id, std::string name, std::vector<MenuItem> items) {
    QVMenu menu{EntityID(id), std::move(name)};
    menu.inBar = true;
    menu.imageInBar = true;
    menu.items = std::move(items);
    return menu;
}

// Three shortcuts, the first with a date launcher before its Command-A hotkey;
// menus as each case sets them.
class StatusBarMenuManagerTest : public ::testing::Test {
protected:
    StatusBarMenuManagerTest() {
        for (std::uint32_t id : {1, 2, 3})
            store.shortcuts.push_back({EntityID(id), "Shortcut " + std::to_string(id)});
        store.launchers = {{EntityID(20), DateTrigger{}},
                           {EntityID(21), HotkeyTrigger{0, 0x100000}},
                           {EntityID(22), HotkeyTrigger{-3, 0x100000}}};
        store.shortcuts[0].launchers = {{EntityID(20)}, {EntityID(21)}};
        store.shortcuts[1].launchers = {{EntityID(22)}};
        manager.actions.runShortcut = [this](EntityID id) { ran.push_back(id.rawValue); };
        manager.actions.keys = &keys;
    }
    void update() { manager.updateBarMenus(store.menus, store, {}); }
    std::vector<std::string> tooltips() const {
        std::vector<std::string> out;
        for (const auto& [id, item] : bar.items)
            out.push_back(item.tooltip);
        return out;
    }
    std::vector<std::string> symbols() const {
        std::vector<std::string> out;
        for (const auto& [id, item] : bar.items)
            out.push_back(item.symbol);
        return out;
    }

    DataStore store;
    platform::SimStatusBar bar;
    KeyCodeMap keys{std::make_shared<platform::SimulatedKeyboardLayout>()};
    StatusBarMenuManager manager{bar, [] { return EngineState{true, true, true, {}}; }};
    std::vector<std::uint32_t> ran;
};

TEST_F(StatusBarMenuManagerTest,
       OneIconPerBarMenuNamedByItsTooltipRebuiltOnlyWhenItsFingerprintMoves) {
    update();
    EXPECT_TRUE(bar.items.empty()) << "no bar menus, no icons";
    QVMenu main = barMenu(9, "Main", {testing::builtInItem(MenuItemParams::separator())});
    main.isMainMenu = true;
    QVMenu hidden = barMenu(8, "Not in bar", {testing::builtInItem(MenuItemParams::separator())});
    hidden.inBar = false;
    store.menus = {
        barMenu(4, "Tools",
                {testing::builtInItem(MenuItemParams::shortcutRef(EntityID(1))),
                 testing::builtInItem(MenuItemParams::labeledSeparator(""))}),
        main, hidden,
        barMenu(5, "Web & <b>Mail</b>",
                {testing::builtInItem(MenuItemParams::labeledSeparator("x"))}),
        barMenu(6, "Third", {testing::builtInItem(MenuItemParams::submenuRef(EntityID(4)))})};
    update();
    EXPECT_EQ(tooltips(), (std::vector<std::string>{"Tools", "Web & <b>Mail</b>", "Third"}));
    EXPECT_EQ(symbols(),
              (std::vector<std::string>{"bolt.fill", "bolt.horizontal.fill", "bolt.fill"}));
    const auto firstIDs = bar.items.begin()->first;

    store.shortcuts[0].name = "Renamed";
    update();
    EXPECT_EQ(bar.items.begin()->first, firstIDs) << "a shortcut's name is not fingerprinted";
    store.menus[0].name = "Tools 2";
    update();
    EXPECT_NE(bar.items.begin()->first, firstIDs);
    EXPECT_EQ(tooltips().front(), "Tools 2");
    // The entries show the state of the rebuild: the renamed shortcut, with
    // its hotkey from the second launcher, and the empty label as a line.
    const auto entries = bar.items.begin()->second.menu();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, "Renamed");
    EXPECT_EQ(entries[0].keyText, "Ctrl+a");
    EXPECT_EQ(entries[1].kind, Kind::separator);

    store.menus[0].barSymbolName = "star.fill";
    update();
    EXPECT_EQ(symbols().front(), "star.fill");
    store.menus.clear();
    update();
    EXPECT_TRUE(bar.items.empty()) << "removing the last bar menu removes every icon";
}

TEST_F(StatusBarMenuManagerTest, AMenuWhoseOneEntryRunsSomethingIsAButton) {
    store.menus = {barMenu(4, "Button",
                           {testing::builtInItem(MenuItemParams::shortcutRef(EntityID(2))),
                            testing::builtInItem(MenuItemParams::shortcutRef(EntityID(3)), false)}),
                   barMenu(5, "Label only",
                           {testing::builtInItem(MenuItemParams::labeledSeparator("Hello"))})};
    update();
    ASSERT_EQ(bar.items.size(), 2u);
    const auto& button = bar.items.begin()->second;
    EXPECT_EQ(button.tooltip, "Shortcut 2");
    EXPECT_FALSE(button.menu);
    button.click();
    EXPECT_EQ(ran, std::vector<std::uint32_t>{2});
    const auto& labelled = std::next(bar.items.begin())->second;
    EXPECT_EQ(labelled.tooltip, "Label only");
    ASSERT_TRUE(labelled.menu);
    const auto label = labelled.menu();
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].kind, Kind::label);
    EXPECT_FALSE(label[0].enabled);
}

TEST_F(StatusBarMenuManagerTest, ALauncherOpensBarMenusByTheirIconAndOthersAtThePointer) {
    QVMenu popUp = barMenu(7, "Pop",
                           {testing::builtInItem(MenuItemParams::shortcutRef(EntityID(1))),
                            testing::builtInItem(MenuItemParams::shortcutRef(EntityID(2)))});
    popUp.inBar = false;
    popUp.showCombo = false;
    QVMenu single =
        barMenu(8, "Single", {testing::builtInItem(MenuItemParams::shortcutRef(EntityID(3)))});
    single.inBar = false;
    QVMenu empty =
        barMenu(10, "Empty", {testing::builtInItem(MenuItemParams::shortcutRef(EntityID(99)))});
    empty.inBar = false;
    store.menus = {barMenu(6, "In bar",
                           {testing::builtInItem(MenuItemParams::shortcutRef(EntityID(1))),
                            testing::builtInItem(MenuItemParams::shortcutRef(EntityID(2)))}),
                   popUp, single, empty};
    update();
    manager.showMenus({EntityID(6), EntityID(77), EntityID(7), EntityID(8), EntityID(10)}, store);
    ASSERT_EQ(bar.popUps.size(), 2u) << "the bar menu's own and the other's; the empty one not";
    EXPECT_EQ(bar.popUps[0][0].keyText, "Ctrl+a");
    EXPECT_EQ(bar.popUps[0][1].keyText, "") << "a negative key code names no key";
    EXPECT_EQ(bar.popUps[1][0].keyText, "") << "the menu shows no combinations";
    EXPECT_EQ(ran, std::vector<std::uint32_t>{3}) << "a one-entry menu runs at once";
    manager.removeAllStatusItems();
    EXPECT_TRUE(bar.items.empty());
    update();
    EXPECT_EQ(bar.items.size(), 1u) << "the emptied fingerprint rebuilds";
}

TEST_F(StatusBarMenuManagerTest, FingerprintsTellEveryParameterApart) {
    QVMenu a = barMenu(
        1, "M", {testing::builtInItem(MenuItemParams::labeledSeparator("a,true:4:separator"))});
    QVMenu b = barMenu(1, "M",
                       {testing::builtInItem(MenuItemParams::labeledSeparator("a")),
                        testing::builtInItem(MenuItemParams::separator())});
    QVMenu c = barMenu(1, "M", {testing::builtInItem(MenuItemParams::shortcutRef(EntityID(2)))});
    QVMenu d = barMenu(1, "M", {testing::builtInItem(MenuItemParams::actionRef(EntityID(2)))});
    QVMenu e = c;
    e.items[0].isActive = false;
    QVMenu f = c;
    f.iconData = Bytes{1, 2};
    const std::vector<QVMenu> menus{a, b, c, d, e, f};
    for (std::size_t i = 0; i < menus.size(); ++i)
        for (std::size_t j = i + 1; j < menus.size(); ++j)
            EXPECT_NE(StatusBarMenuManager::fingerprint(menus[i]),
                      StatusBarMenuManager::fingerprint(menus[j]))
                << i << " " << j;
}

}  // namespace
}  // namespace qivra::app
