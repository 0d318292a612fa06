#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/StatusNotifierWatcher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

using testing::commandOutput;

// On a panel of the StatusNotifierItem kind, each icon registers as an
// item of its own, and the bolt's menu reaches the panel over dbusmenu.
TEST(QivraProStatusNotifier, EachIconRegistersAndTheBoltsMenuEndsWithQuit) {
    testing::QtTestApp<QCoreApplication> app;
    testing::StatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.registered());

    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    DataStore store = testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false);
    QVMenu tools{store.nextMenu(), "Tools"};
    tools.inBar = true;
    tools.items = {
        {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(store.shortcuts[0].id)},
        {MenuItemType::separator, true, MenuItemParams::separator()}};
    store.menus.push_back(tools);
    const auto qivraPro = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);
    ASSERT_TRUE(testing::eventually([&] { return watcher.items.size() == 2; }))
        << watcher.items.size() << " items";

    const std::string& bolt = watcher.items.front();
    const std::string layout = testing::menuLayout(bolt);
    const auto titles = testing::menuLabels(layout);
    ASSERT_FALSE(titles.empty()) << layout;
    EXPECT_EQ(titles.back(), "Quit Qivra Pro") << layout;
    // The default main menu's entries.
    for (const char* entry :
         {"All Shortcuts…", "Open Manual...", "Preferences...", "Open Editor..."})
        EXPECT_NE(std::find(titles.begin(), titles.end(), entry), titles.end()) << layout;
    const std::string toolTip =
        commandOutput("dbus-send --session --print-reply --dest=" + watcher.items.back() +
                      " /StatusNotifierItem org.freedesktop.DBus.Properties.Get "
                      "string:org.kde.StatusNotifierItem string:ToolTip 2>&1");
    EXPECT_NE(toolTip.find("\"Tools\""), std::string::npos) << toolTip;
    // The bolt by the name of its symbolic icon, which the host recolours
    // to its panel and finds among the user's icons.
    const std::string iconName =
        commandOutput("dbus-send --session --print-reply --dest=" + bolt +
                      " /StatusNotifierItem org.freedesktop.DBus.Properties.Get "
                      "string:org.kde.StatusNotifierItem string:IconName 2>&1");
    EXPECT_NE(iconName.find("\"qivra-pro-symbolic\""), std::string::npos) << iconName;
    EXPECT_TRUE(std::filesystem::exists(home.path() /
                                        "data/icons/hicolor/scalable/apps/qivra-pro-symbolic.svg"));
}

// A host sees "All Shortcuts…" as a submenu, unfilled until it asks, as a
// panel does through AboutToShow before it opens the submenu.
TEST(QivraProStatusNotifier, AHostThatAsksBeforeOpeningASubmenuSeesItsShortcuts) {
    testing::QtTestApp<QCoreApplication> app;
    testing::StatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.registered());
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    const auto qivraPro = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false));
    ASSERT_TRUE(testing::eventually([&] { return watcher.items.size() == 1; }));
    const std::string& bolt = watcher.items.front();

    std::string layout;
    ASSERT_TRUE(testing::eventually([&] {
        layout = testing::menuLayout(bolt);
        return testing::menuEntry(layout, "All Shortcuts…").first > 0;
    })) << layout;
    const auto [all, isSubmenu] = testing::menuEntry(layout, "All Shortcuts…");
    EXPECT_TRUE(isSubmenu) << layout;
    const auto labels = testing::menuLabels(layout);
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "Greeting"), labels.end())
        << "filled only when asked: " << layout;

    const std::string asked = testing::menuAboutToShow(bolt, all);
    EXPECT_NE(asked.find("boolean"), std::string::npos) << asked;
    const std::string filled = testing::menuLayout(bolt, all);
    const auto shortcuts = testing::menuLabels(filled);  // the submenu's own label not among them
    EXPECT_EQ(shortcuts, std::vector<std::string>{"Greeting"}) << filled;
}

}  // namespace
}  // namespace qivra
