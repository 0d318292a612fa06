#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

#include "app/ManualWindow.h"
#include "app/MenuEntries.h"
#include "app/StartingMenu.h"
#include "engine/LegacyAppDetector.h"
#include "platform/qt/QtConflictWindow.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestTree.h"

namespace qivra::app {
namespace {

QWidget* topLevelTitled(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title) return widget;
    return nullptr;
}

// The submenu of `menu` titled `title`, or null.
QMenu* submenu(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (action->menu() && action->text() == title) return action->menu();
    return nullptr;
}

// Opens `menu` as its parent does when the pointer reaches it.
void open(QMenu& menu) {
    menu.popup(QPoint(0, 0));
    menu.hide();
}

void save(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(
        QString::fromStdString((testing::inBuildTree(QIVRA_TEST_OUTPUT) / name).string() + ".png")))
        << name;
}

// The application's own windows, drawn offscreen to PNGs beside the tests.
class AppWindowsRenderTest : public ::testing::Test {
protected:
    testing::QtTestApp<QApplication> app;
};

// With no browser the manual shows in the product's window, at the section
// asked for; a missing page says where it was looked for.
TEST_F(AppWindowsRenderTest, TheManualWindowShowsTheInstalledPageAtItsSection) {
    ManualWindow window;
    const QString page = QUrl::fromLocalFile(QString::fromStdString(
                                                 testing::inBuildTree(QIVRA_MANUAL_PAGE).string()))
                             .toString();
    window.show((page + "#18-troubleshooting").toStdString());
    auto* shown = qobject_cast<QTextBrowser*>(topLevelTitled("Qivra Pro Help"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->source().fragment(), "18-troubleshooting");
    EXPECT_NE(shown->toPlainText().indexOf("Qivra Pro Manual"), -1);
    const int atSection = shown->verticalScrollBar()->value();
    EXPECT_GT(atSection, 0) << "scrolled down to the section";
    save(*shown, "manual-window");

    window.show(page.toStdString());
    EXPECT_LT(shown->verticalScrollBar()->value(), atSection) << "the start, the same window";
    EXPECT_EQ(topLevelTitled("Qivra Pro Help"), shown);

    window.show("file:///nonexistent/manual.html");
    EXPECT_NE(shown->toPlainText().indexOf("/nonexistent/manual.html"), -1)
        << shown->toPlainText().toStdString();
}

TEST_F(AppWindowsRenderTest, TheTrayMenuShowsPlainTitlesWithTheirKeysBesideThem) {
    DataStore store;
    store.shortcuts = {{EntityID(1), "Mail & <b>News</b>"}, {EntityID(2), "Daily Report"}};
    store.launchers = {{EntityID(20), HotkeyTrigger{0, 0x180000}}};
    store.shortcuts[0].launchers = {{EntityID(20)}};
    const KeyCodeMap keys(std::make_shared<platform::SimulatedKeyboardLayout>());
    MenuActions actions;
    actions.keys = &keys;
    QMenu menu;
    platform::QtStatusBar::fill(menu, buildExtraMenu(store, {true, true, true, {}}, actions));
    QMenu* all = submenu(menu, "All Shortcuts…");
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isEmpty()) << "filled when first opened";
    open(*all);
    ASSERT_EQ(all->actions().size(), 2);
    const QAction* mail = all->actions()[1];
    EXPECT_EQ(mail->text(), "Mail && <b>News</b>") << "no mnemonic, no markup";
    EXPECT_EQ(mail->shortcut(), QKeySequence("Ctrl+Alt+A"))
        << "Command-Option-A, as Linux names it";
    EXPECT_EQ(mail->shortcutContext(), Qt::WidgetShortcut) << "shown, never bound";
    EXPECT_EQ(menu.actions().last()->text(), "Quit Qivra Pro");
    EXPECT_EQ(menu.actions().last()->shortcut(), QKeySequence("Ctrl+Q"));
    menu.adjustSize();
    save(menu, "tray-menu");
    all->adjustSize();
    save(*all, "tray-menu-all-shortcuts");
}

// A drawn tray menu names the Super key as Linux keyboards print it, as a
// StatusNotifier host does, not as Qt's "Meta".
TEST_F(AppWindowsRenderTest, TheTrayMenuNamesTheSuperKey) {
    DataStore store;
    store.shortcuts = {{EntityID(1), "Launcher"}};
    store.launchers = {{EntityID(20), HotkeyTrigger{40, 0xC0000}}};  // Control+Option+K
    store.shortcuts[0].launchers = {{EntityID(20)}};
    const KeyCodeMap keys(std::make_shared<platform::SimulatedKeyboardLayout>());
    MenuActions actions;
    actions.keys = &keys;
    QMenu menu;
    {
        platform::QtStatusBar bar;
        platform::QtStatusBar::fill(menu, buildExtraMenu(store, {true, true, true, {}}, actions));
        QMenu* all = submenu(menu, "All Shortcuts…");
        ASSERT_NE(all, nullptr);
        open(*all);
        ASSERT_EQ(all->actions().size(), 1);
        EXPECT_EQ(all->actions()[0]->shortcut().toString(QKeySequence::NativeText), "Super+Alt+K");
    }
    EXPECT_EQ(QKeySequence(Qt::META | Qt::Key_K).toString(QKeySequence::NativeText), "Meta+K")
        << "Qt's own name is back once the tray is gone";
}

// The bolt shows before the engine exists, with a menu saying so; once the
// engine is there its menu is filled again at once, as a StatusNotifier host
// reads the menu as last filled.
TEST_F(AppWindowsRenderTest, TheBoltsMenuIsFilledAgainWhenTheEngineIsThere) {
    const auto titles = [] {
        std::vector<QString> all;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && !menu->parentWidget())
                for (QAction* action : menu->actions())
                    all.push_back(action->text());
        return all;
    };
    platform::QtStatusBar bar;
    std::function<std::vector<platform::MenuEntry>()> entries = startingMenu;
    const auto bolt = bar.addItem({"bolt.fill", "Qivra Pro", [&] { return entries(); }, {}, {}});
    EXPECT_EQ(titles(), std::vector<QString>{"Qivra Pro is starting\u2026"});
    DataStore store;
    MenuActions actions;
    entries = [&] { return buildExtraMenu(store, {true, true, true, {}}, actions); };
    bar.refreshMenu(bolt);
    ASSERT_FALSE(titles().empty());
    EXPECT_EQ(titles().back(), "Quit Qivra Pro");
    bar.refreshMenu(bolt + 1);  // no such item: nothing happens
    EXPECT_EQ(titles().back(), "Quit Qivra Pro");
}

// A large store's shortcuts become menu entries only when their submenu
// first opens, and filling the bolt's menu again drops the old submenus.
TEST_F(AppWindowsRenderTest, TheBoltsSubmenusAreFilledWhenFirstOpened) {
    DataStore store;
    for (int i = 0; i < 60; ++i)
        store.shortcuts.push_back({EntityID(i + 1), "Shortcut " + std::to_string(1000 + i)});
    int ran = 0;
    MenuActions actions;
    actions.runShortcut = [&](EntityID) { ++ran; };
    platform::QtStatusBar bar;
    const auto bolt =
        bar.addItem({"bolt.fill",
                     "Qivra Pro",
                     [&] {
                         return buildExtraMenu(store, {true, true, true, {}}, actions);
                     },
                     {},
                     {}});
    QMenu* root = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && !menu->parentWidget()) root = menu;
    ASSERT_NE(root, nullptr);
    const auto shortcutActions = [&] {
        int count = 0;
        for (const QAction* action : root->findChildren<QAction*>())
            count += !action->menu() && action->text().startsWith("Shortcut ");
        return count;
    };
    EXPECT_EQ(shortcutActions(), 0);

    for (int pass = 0; pass < 2; ++pass) {
        open(*root);
        QMenu* all = submenu(*root, "All Shortcuts…");
        ASSERT_NE(all, nullptr);
        open(*all);
        ASSERT_EQ(all->actions().size(), 3) << "60 shortcuts in groups of at most 25";
        EXPECT_EQ(shortcutActions(), 0) << "each group waits for its own opening";
        QMenu* first = all->actions()[0]->menu();
        ASSERT_NE(first, nullptr);
        open(*first);
        ASSERT_EQ(first->actions().size(), 25);
        EXPECT_EQ(shortcutActions(), 25);
        first->actions()[0]->trigger();
        EXPECT_EQ(ran, pass + 1);
        bar.refreshMenu(bolt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shortcutActions(), 0) << "the old submenus are gone with their entries";
    }
}

TEST_F(AppWindowsRenderTest, TheConflictWindowHasItsSize) {
    platform::SimWorkspace workspace;
    workspace.launch({"com.halvane.tarnik", "Tarnik", std::nullopt, 800});
    platform::QtConflictWindow window;
    platform::VirtualTimeLoop loop;
    LegacyAppDetector detector(workspace, &window, &loop, testing::fakeEnvironment({}));
    detector.showConflictAlertIfNeeded();
    loop.runUntilIdle();
    QWidget* dialog = topLevelTitled("Classic Qivra Is Still Running");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(500, 330));
    const auto* ok = dialog->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault()) << "Return presses it";
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->wordWrap()) continue;
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << "cut off: " << label->text().toStdString();
    }
    save(*dialog, "conflict-window");
    window.dismiss();
}

}  // namespace
}  // namespace qivra::app
