#include <gtest/gtest.h>

#include <QQuickWindow>

#include "editor/shell/EditorWindowHost.h"
#include "tests/editor/EditorWindowMenus.h"

namespace qivra::editor {
namespace {

// The main menu and "Everything": an entry of every kind (missing ones
// too), a context that exists and one that is gone, four launcher kinds
// and the flame as its tray icon.
DataStore menusFixtureStore() {
    DataStore store;
    store.ensureMainMenu();
    const EntityID mail = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = mail, .name = "Open Mail"});
    const EntityID greet = store.nextAction();
    store.actions.push_back({greet, "Say Hello", "MessageShortcut"});
    const EntityID work = store.nextContext();
    store.contexts.push_back(Context{.id = work, .name = "Work"});
    const auto launcher = [&](TriggerType trigger) {
        const EntityID id = store.nextLauncher();
        store.launchers.push_back({id, std::move(trigger)});
        return LauncherReference{id, true};
    };
    QVMenu menu = store.makeMenu(
        "Everything",
        {{MenuItemType::builtIn, true, MenuItemParams::builtIn(BuiltInMenuItem::openEditor)},
         {MenuItemType::action, true, MenuItemParams::actionRef(greet)},
         {MenuItemType::shortcut, false, MenuItemParams::shortcutRef(mail)},
         {MenuItemType::submenu, true, MenuItemParams::submenuRef(EntityID(1))},
         {MenuItemType::separator, true, MenuItemParams::labeledSeparator("Tools")},
         {MenuItemType::separator, true, MenuItemParams::separator()},
         {MenuItemType::shortcut, true, MenuItemParams::shortcutRef(EntityID(40))},
         {MenuItemType::action, true, MenuItemParams::actionRef(EntityID(41))},
         {MenuItemType::submenu, true, MenuItemParams::submenuRef(EntityID(99))}});
    menu.contexts = {{work, true}, {EntityID(77), false}};
    menu.launchers = {launcher(HotkeyTrigger{.keycode = 46, .modifiers = 0x180000}),
                      launcher(DateTrigger{}), launcher(SystemEventType::wake),
                      launcher(NetworkTriggerType::lost)};
    menu.inBar = true;
    menu.imageInBar = true;
    menu.barSymbolName = "flame.fill";
    store.menus.push_back(menu);
    return store;
}

class MenuViewsScreenshotTest : public testing::EditorWindowMenusFixture {
protected:
    QQuickWindow& openMenus() {
        auto& window = openWindow(menusFixtureStore());
        host->viewModel()->setSelectedTab(static_cast<int>(MainTab::menus));
        settle();
        return window;
    }
    MenuDetailViewModel& show(const std::string& name) {
        for (const auto& menu : engine->dataStore->menus)
            if (menu.name == name) host->viewModel()->menuList()->select(menu.id.rawValue);
        settle();
        return *host->viewModel()->menuDetail();
    }
};

TEST_F(MenuViewsScreenshotTest, TheMenusTabItsEditorCatalogueLauncherMenuAndSheets) {
    auto& window = openMenus();
    EXPECT_EQ(window.size(), QSize(1100, 700));
    show("Main Menu");
    testing::QmlWindows::screenshot(window, "menus-main-menu");
    auto& detail = show("Everything");
    EXPECT_EQ(detail.items().size(), 9);
    testing::QmlWindows::screenshot(window, "menus-every-entry");

    press("addMenuItemButton");
    openSubmenu("Utility");
    openSubmenu("Pause / Wait");
    waitShown("Wait Until Window Title Changes");
    testing::QmlWindows::screenshot(window, "menus-catalogue-pause");
    choose("Wait Until Window Title Changes");
    EXPECT_EQ(detail.items().size(), 10) << "the entry made its command";
    // Twenty entries: the list scrolls, and its add button stays above the
    // window's footer.
    for (int more = 0; more < 10; ++more)
        detail.addSeparatorItem();
    settle();
    const auto inScene = [&](const char* name) {
        const QQuickItem* shown = item(name);
        return shown ? shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()))
                     : QRectF();
    };
    EXPECT_GT(inScene("addMenuItemButton").height(), 0);
    EXPECT_LE(inScene("addMenuItemButton").bottom(), inScene("footerEngineDot").top());
    testing::QmlWindows::screenshot(window, "menus-twenty-entries");

    press("addLauncherButton");
    openSubmenu("System Events");
    waitShown("Before Shutdown");
    testing::QmlWindows::screenshot(window, "menus-launcher-menu");
    choose("Before Shutdown");
    EXPECT_EQ(detail.launchers().size(), 5);

    detail.addLauncherEntry(-1);
    settle();
    testing::QmlWindows::screenshot(window, "menus-hotkey-sheet");
    detail.hotkeySheetModel()->cancel();
    settle();

    detail.editItemCommand(7);
    settle();
    EXPECT_TRUE(detail.commandMissing());
    testing::QmlWindows::screenshot(window, "menus-action-not-found");
    detail.closeSheet();
    settle();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
