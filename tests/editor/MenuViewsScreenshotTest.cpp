#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "editor/shell/EditorWindowHost.h"
#include "tests/editor/OpenEditorWindow.h"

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

class MenuViewsScreenshotTest : public testing::OpenEditorWindowFixture {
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
    // The first item under `root` that `match` takes.
    static QQuickItem* find(QQuickItem* root, const std::function<bool(QQuickItem*)>& match) {
        if (!root) return nullptr;
        if (match(root)) return root;
        for (QQuickItem* child : root->childItems())
            if (auto* found = find(child, match)) return found;
        return nullptr;
    }
    QQuickItem* withText(const QString& text) {
        return find(host->window()->contentItem(), [&](QQuickItem* item) {
            return item->isVisible() && item->property("text").toString() == text &&
                   QString(item->metaObject()->className()).contains("MenuItem");
        });
    }
    // A click of the pointer in the middle of `target`.
    void clickOn(QQuickItem* target) {
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(host->window(), Qt::LeftButton, {}, centre.toPoint());
        settle();
    }
    // The button named `name` reports a click: under the window's size the
    // editor's lower buttons may lie below the visible part.
    void press(const QString& name) {
        auto* button = item(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QMetaObject::invokeMethod(button, "clicked");
        settle();
    }
    // Waits until the entry `title` is shown whole (its menu's fade is over).
    void waitShown(const QString& title) {
        const auto opacity = [&] {
            double product = 0;
            if (auto* entry = withText(title)) {
                product = 1;
                for (QQuickItem* item = entry; item; item = item->parentItem())
                    product *= item->opacity();
            }
            return product;
        };
        for (int turn = 0; turn < 500 && opacity() < 1.0; ++turn)
            QTest::qWait(5);
        EXPECT_EQ(opacity(), 1.0) << title.toStdString();
    }
    QQuickItem* waitFor(const QString& title) {
        QQuickItem* entry = nullptr;
        for (int turn = 0; turn < 500 && !(entry = withText(title)); ++turn)
            QTest::qWait(5);
        EXPECT_NE(entry, nullptr) << title.toStdString();
        return entry;
    }
    // The submenu of the entry `title` opens beside it.
    void openSubmenu(const QString& title) {
        auto* entry = waitFor(title);
        if (!entry) return;
        auto* submenu = entry->property("subMenu").value<QObject*>();
        ASSERT_NE(submenu, nullptr) << title.toStdString();
        const QPointF corner = entry->mapToScene(QPointF(entry->width(), 0));
        submenu->setProperty("x", corner.x());
        submenu->setProperty("y", corner.y());
        QMetaObject::invokeMethod(submenu, "open");
        settle();
    }
    // The entry `title` is chosen; then every menu closes.
    void choose(const QString& title) {
        if (auto* entry = waitFor(title)) QMetaObject::invokeMethod(entry, "triggered");
        settle();
        for (int menu = 0; menu < 3; ++menu)
            QTest::keyClick(host->window(), Qt::Key_Escape);
        settle();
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
