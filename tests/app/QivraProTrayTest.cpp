#include <gtest/gtest.h>

#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TrayDesktop.h"

namespace qivra {
namespace {

using testing::commandOutput;

// The store: two shortcuts and the user's bar menu "Tools & More" with both.
DataStore barMenuStore() {
    DataStore store = testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false);
    const EntityID second = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = second, .name = "Second"});
    QVMenu tools{store.nextMenu(), "Tools & More"};
    tools.inBar = true;
    tools.items = {
        {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(store.shortcuts[0].id)},
        {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(second)}};
    store.menus.push_back(tools);
    return store;
}

bool docked(std::size_t count) {
    return testing::eventually([&] { return testing::dockedIcons("qivra-pro").size() == count; });
}

// A user on a desktop with a panel tray: the bolt and their bar menu dock
// as icons, and a right click on the bolt opens its menu.
TEST(QivraProTray, TheBoltAndABarMenuDockAndTheBoltsMenuOpensOnARightClick) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), QIVRA_TEST_TEXTFIELD);
    const auto app = desktop.startQivraPro(QIVRA_PRO, barMenuStore());
    ASSERT_TRUE(docked(2)) << commandOutput("xwininfo -root -tree");
    const auto icons = testing::dockedIcons("qivra-pro");
    EXPECT_EQ(testing::openMenus("qivra-pro"), 0);
    // Sent to the icon's window: under Xvfb, openbox's dock frame keeps a
    // synthesized pointer press from reaching trayer's icons.
    std::system(("xdotool click --window " + icons.front().id + " 3").c_str());
    EXPECT_TRUE(testing::eventually([] { return testing::openMenus("qivra-pro") == 1; }));
    std::system("xdotool key Escape");
    EXPECT_TRUE(app->process().running());
}

// The panel starts after Qivra Pro (or restarts): the icons dock once it is
// there, and no editor opens while a tray shows them.
TEST(QivraProTray, ATrayStartedLaterStillGetsTheIcons) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), QIVRA_TEST_TEXTFIELD);
    desktop.stopTray();
    const auto app = desktop.startQivraPro(QIVRA_PRO, barMenuStore());
    desktop.startTray();
    EXPECT_TRUE(docked(2)) << commandOutput("xwininfo -root -tree");
    desktop.stopTray();
    desktop.startTray();
    EXPECT_TRUE(docked(2)) << "a restarted panel gets them again";
}

}  // namespace
}  // namespace qivra
