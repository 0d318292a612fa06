#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <fstream>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrayDesktop.h"
#include "tests/support/XTestKeys.h"
// Key names only: no Xlib.
#include <X11/keysym.h>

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
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), barMenuStore());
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

// A user closes the bolt's menu and clicks the bolt again at once: the menu
// opens again, however it was closed and with either button. Each click is
// sent once to the icon's window (such a click carries no time, so to Qt the
// second click always comes within the double-click time of the first) and
// once through XTEST at the icon's place, as a user's click comes.
TEST(QivraProTray, TheBoltsMenuOpensAgainRightAfterItClosed) {
    const struct {
        const char* how;
        const char* keys;
        int button;
    } closings[] = {{"Escape", "Escape", 3},
                    {"a chosen item", "Up Up Return", 3},
                    {"Escape, then a left click", "Escape", 1}};
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), barMenuStore());
    ASSERT_TRUE(docked(2)) << commandOutput("xwininfo -root -tree");
    const std::string icon = testing::dockedIcons("qivra-pro").front().id;
    testing::XTestKeys user;
    const auto click = [&](int button, bool real) {
        if (!real) {
            std::system(("xdotool click --window " + icon + " " + std::to_string(button)).c_str());
            return;
        }
        for (const auto& docked : testing::dockedIcons("qivra-pro"))
            if (docked.id == icon) user.click(docked.x + 8, docked.y + 8, button);
    };
    const auto menus = [](int count) {
        return testing::eventually([&] { return testing::openMenus("qivra-pro") == count; });
    };
    for (const bool real : {false, true})
        for (const auto& closing : closings) {
            SCOPED_TRACE(std::string(closing.how) + (real ? ", clicked through XTEST" : ""));
            click(3, real);
            ASSERT_TRUE(menus(1));
            std::system(("xdotool key " + std::string(closing.keys)).c_str());
            ASSERT_TRUE(menus(0));
            click(closing.button, real);
            EXPECT_TRUE(menus(1)) << "the click after the menu closed was lost";
            std::system("xdotool key Escape");
            ASSERT_TRUE(menus(0));
        }
    EXPECT_TRUE(app->process().running());
}

// A user with an xterm behind their text field opens the bolt's menu, goes
// into Running Applications with the keyboard and chooses XTerm (listed
// after "Test Field"): the xterm comes to the front.
TEST(QivraProTray, RunningApplicationsBringsTheChosenProgramToTheFront) {
    testing::TempFolder home;
    std::filesystem::create_directories(home.path() / "data/applications");
    std::ofstream(home.path() / "data/applications/xterm.desktop")
        << "[Desktop Entry]\nType=Application\nName=XTerm\nExec=xterm\nStartupWMClass=XTerm\n";
    // Started before the desktop comes up, which brings the text field in front of it.
    testing::ChildProcess xterm({"xterm", "-T", "xterm"});
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    ASSERT_TRUE(testing::eventually([&] {
        return commandOutput("wmctrl -lp").find(" " + std::to_string(xterm.pid()) + " ") !=
               std::string::npos;
    })) << commandOutput("wmctrl -lp");
    ASSERT_EQ(testing::activeWindowPid(), desktop.fieldPid());
    DataStore store = testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false);
    QVMenu main{store.nextMenu(), "Main"};
    main.isMainMenu = true;
    main.items = {{MenuItemType::builtIn, true,
                   MenuItemParams::builtIn(BuiltInMenuItem::runningApplications)}};
    store.menus.push_back(main);

    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);
    ASSERT_TRUE(docked(1)) << commandOutput("xwininfo -root -tree");
    std::system(
        ("xdotool click --window " + testing::dockedIcons("qivra-pro").front().id + " 3").c_str());
    ASSERT_TRUE(testing::eventually([] { return testing::openMenus("qivra-pro") == 1; }));
    std::system("xdotool key Down Right");
    ASSERT_TRUE(testing::eventually([] { return testing::openMenus("qivra-pro") == 2; }));
    {
        // The open submenu, for a person to look at.
        testing::QtTestApp<QGuiApplication> qt;
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(
            (testing::inBuildTree(QIVRA_TEST_OUTPUT) / "tray-running-applications.png").string()));
    }
    std::system("xdotool key Down Return");
    EXPECT_TRUE(testing::eventually([&] { return testing::activeWindowPid() == xterm.pid(); }))
        << "in front: " << testing::activeWindowPid();
}

// The panel starts after Qivra Pro (or restarts): the icons dock once it is
// there, and no editor opens while a tray shows them.
TEST(QivraProTray, ATrayStartedLaterStillGetsTheIcons) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    desktop.stopTray();
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), barMenuStore());
    desktop.startTray();
    EXPECT_TRUE(docked(2)) << commandOutput("xwininfo -root -tree");
    desktop.stopTray();
    desktop.startTray();
    EXPECT_TRUE(docked(2)) << "a restarted panel gets them again";
}

double luminance(const QColor& colour) {
    return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
}

// The largest difference in luminance between a pixel of `cell` and its
// top left corner, the panel's colour.
double contrast(const QImage& cell) {
    const double panel = luminance(cell.pixelColor(0, 0));
    double most = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            most = std::max(most, std::abs(luminance(cell.pixelColor(x, y)) - panel));
    return most;
}

// The bolt stands out on a light panel and on a dark one.
// Where no notification server runs, a failed run is told by the tray
// icon's message: a passing tool tip window of qivra-pro's, never a dialog.
TEST(QivraProTray, WithoutANotificationServerAFailedRunShowsAtTheTrayIcon) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::hotkeyStore({.keycode = testing::keyK, .modifiers = testing::commandOption},
                             "AppleScriptShortcut", {{"script", "beep"}}));
    ASSERT_TRUE(docked(1));
    // The kinds of qivra-pro's windows on screen, as xprop reads them.
    const auto kinds = [] {
        return commandOutput(
            "for w in $(xdotool search --onlyvisible --classname qivra-pro); do "
            "xprop -id $w _NET_WM_WINDOW_TYPE; done");
    };
    EXPECT_EQ(kinds().find("TOOLTIP"), std::string::npos);
    testing::XTestKeys user;
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_TRUE(testing::eventually([&] {
        return kinds().find("_NET_WM_WINDOW_TYPE_TOOLTIP") != std::string::npos;
    })) << kinds()
        << app->activityLog();
    EXPECT_EQ(kinds().find("DIALOG"), std::string::npos) << kinds();
}

TEST(QivraProTray, TheBoltShowsOnALightAndADarkPanel) {
    const struct {
        const char* tint;
        const char* picture;
    } panels[] = {{"0xF0F0F0", "/tray-light-panel.png"}, {"0x1E1E1E", "/tray-dark-panel.png"}};
    for (const auto& panel : panels) {
        testing::TempFolder home;
        testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
        desktop.stopTray();
        desktop.startTray(panel.tint);
        const auto app = desktop.startQivraPro(
            testing::inBuildTree(QIVRA_PRO),
            testing::typingStore({.keycode = 40, .modifiers = 0x180000}, "hi", false));
        ASSERT_TRUE(docked(1)) << commandOutput("xwininfo -root -tree");
        const auto bolt = testing::dockedIcons("qivra-pro").front();
        testing::QtTestApp<QGuiApplication> qt;
        QScreen* screen = QGuiApplication::primaryScreen();
        QImage cell;
        EXPECT_TRUE(testing::eventually([&] {
            cell = screen->grabWindow(0, bolt.x, bolt.y, 22, 22).toImage();
            return !cell.isNull() && contrast(cell) > 0.6;
        })) << panel.tint
            << ": contrast " << contrast(cell);
        const QRect corner = screen->geometry();
        screen->grabWindow(0, corner.width() - 200, 0, 200, 40)
            .save(QString::fromStdString(testing::inBuildTree(QIVRA_TEST_OUTPUT).string()) +
                  panel.picture);
    }
}

}  // namespace
}  // namespace qivra
