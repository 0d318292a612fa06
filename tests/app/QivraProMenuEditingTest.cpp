#include <gtest/gtest.h>

#include <X11/keysym.h>
#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrayDesktop.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::keyK;

// A user on an X11 desktop with a panel tray builds a menu in the editor
// (an entry of the product's own, a window command, a hotkey that opens it,
// its own tray icon), opens it with the hotkey and deletes it again. Every
// control is found by its accessible name and used with XTEST only.
TEST(QivraProMenuEditingTest, AUserBuildsATrayMenuOpensItWithItsHotkeyAndDeletesIt) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    // New menus start without their own tray icon: the user turns it on.
    auto store = testing::typingStore({.keycode = keyK, .modifiers = commandOption}, "hi", false);
    store.preferences->menuInBar = false;
    const auto app =
        desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store, "qvOpenEditorAtLaunch=true\n",
                              {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    ASSERT_TRUE(testing::eventually([] { return testing::dockedIcons("qivra-pro").size() == 1; }))
        << "the bolt";
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;
    // Clicks `name` once it shows where it stays (a window the window
    // manager is still placing moves under the pointer); the next control's
    // appearance is the wait.
    const auto click = [&](const std::string& name, std::optional<AtspiRole> role = std::nullopt) {
        const auto point = screenReader.settledCentreOf(app->process().pid(), name, role);
        if (point) user.click(point->x, point->y, 1);
        return point.has_value();
    };
    const auto stored = [&] {
        return DataStore::decodeDocument(
            platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) / "DataStore.json")
                .value_or("{}"));
    };
    // The menu "Tools" of `document`.
    const auto tools = [&](const DataStore& document) -> std::optional<QVMenu> {
        for (const auto& menu : document.menus)
            if (menu.name == "Tools") return menu;
        return std::nullopt;
    };

    ASSERT_TRUE(click("Menus", ATSPI_ROLE_PAGE_TAB));
    ASSERT_TRUE(click("Add menu", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(click("Menu name", ATSPI_ROLE_TEXT));
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.hasState(app->process().pid(), "Menu name", ATSPI_ROLE_TEXT,
                                     ATSPI_STATE_FOCUSED);
    })) << "the name field takes the keys";
    user.chord({XK_Control_L, XK_a});
    user.chord({XK_Shift_L, XK_t});
    for (const testing::KeySym key : {XK_o, XK_o, XK_l, XK_s})
        user.chord({key});
    ASSERT_TRUE(testing::eventually([&] { return tools(stored()).has_value(); }, 20))
        << "named Tools";
    ASSERT_TRUE(click("Show menu in the tray", ATSPI_ROLE_CHECK_BOX));
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.hasState(app->process().pid(), "Show menu in the tray",
                                     ATSPI_ROLE_CHECK_BOX, ATSPI_STATE_CHECKED);
    }));
    ASSERT_TRUE(click("Add a menu item", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(click("Built-In Items", ATSPI_ROLE_MENU_ITEM));
    ASSERT_TRUE(click("Preferences", ATSPI_ROLE_MENU_ITEM));
    ASSERT_TRUE(testing::eventually(
        [&] {
            const auto menu = tools(stored());
            return menu && menu->items.size() == 1;
        },
        20));
    ASSERT_TRUE(click("Add a menu item", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(click("Window", ATSPI_ROLE_MENU_ITEM));
    ASSERT_TRUE(click("Zoom Window", ATSPI_ROLE_MENU_ITEM));
    ASSERT_TRUE(click("Add a launcher", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(click("Keyboard Hotkey…", ATSPI_ROLE_MENU_ITEM));
    ASSERT_TRUE(click("Record", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.centreOf(app->process().pid(), "Stop", ATSPI_ROLE_PUSH_BUTTON);
    })) << "recording";
    user.chord({XK_Control_L, XK_Alt_L, XK_m});
    ASSERT_TRUE(testing::eventually([&] {
        return screenReader.nameStartingWith(app->process().pid(), "Hotkey: Ctrl+Alt+M")
            .has_value();
    }));
    ASSERT_TRUE(click("Add", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(click("Save & Activate", ATSPI_ROLE_PUSH_BUTTON));

    std::optional<QVMenu> saved;
    DataStore document;
    ASSERT_TRUE(testing::eventually(
        [&] {
            // One read for both: the menu and the records it names.
            document = stored();
            saved = tools(document);
            return saved && saved->items.size() == 2 && saved->launchers.size() == 1;
        },
        20))
        << app->activityLog();
    EXPECT_TRUE(saved->inBar);
    EXPECT_EQ(saved->items[0], (MenuItem{MenuItemType::builtIn, true,
                                         MenuItemParams::builtIn(BuiltInMenuItem::preferences)}));
    ASSERT_EQ(saved->items[1].params.kind, MenuItemParams::Case::actionRef);
    const auto zoom = document.action(saved->items[1].params.id);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->pluginClass, "WindowShortcut");
    EXPECT_EQ(zoom->data.at("subAction").stringValue(), "zoom");
    EXPECT_TRUE(saved->launchers[0].isActive);
    const auto launcher = document.launcher(saved->launchers[0].launcherID);
    ASSERT_TRUE(launcher);
    const auto* hotkey = std::get_if<HotkeyTrigger>(&launcher->trigger);
    ASSERT_TRUE(hotkey);
    EXPECT_EQ(hotkey->keycode, 46);
    EXPECT_EQ(hotkey->modifiers, 0x180000u);

    ASSERT_TRUE(testing::eventually([] { return testing::dockedIcons("qivra-pro").size() == 2; }))
        << "the menu's own icon";
    // The menu's icon names it in its tooltip, as the pointer rests on it.
    const auto toolTipShows = [&](const std::string& text) {
        return screenReader.centreOf(app->process().pid(), text, ATSPI_ROLE_TOOL_TIP).has_value();
    };
    bool namedByTip = false;
    for (const auto& icon : testing::dockedIcons("qivra-pro")) {
        user.move(icon.x + 4, icon.y + 4);
        namedByTip = testing::eventually([&] { return toolTipShows("Tools"); }, 5);
        if (namedByTip) break;
    }
    EXPECT_TRUE(namedByTip) << "no icon's tooltip says \"Tools\"";
    const auto beforeMenu = testing::ScreenPixels::now();
    user.chord({XK_Control_L, XK_Alt_L, XK_m});
    EXPECT_TRUE(testing::eventually([&] {
        return testing::menuDrawnSince("qivra-pro", beforeMenu);
    })) << app->activityLog();
    user.chord({XK_Escape});
    ASSERT_TRUE(testing::eventually([] { return testing::openMenus("qivra-pro") == 0; }));

    ASSERT_TRUE(click("Delete menu", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([] { return testing::dockedIcons("qivra-pro").size() == 1; }))
        << "one icon again";
    EXPECT_TRUE(testing::eventually([&] { return !tools(stored()); }, 20));
}

}  // namespace
}  // namespace qivra
