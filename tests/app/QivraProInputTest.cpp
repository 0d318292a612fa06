#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <chrono>
#include <string>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "platform/files/InstanceLock.h"

#include <X11/keysym.h>
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeNotificationServer.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"
#include "tests/support/XvfbServer.h"

namespace qivra {
namespace {

using testing::activeWindowPid;

// The X11 tap's own reason, never a macOS settings pane.
constexpr const char* accessibilityRequired =
    "Global hotkeys need an X11 display, and none is available (DISPLAY is not set). Monitoring "
    "will resume automatically.";

TEST(QivraProWithoutDisplayTest, RunsAndLogsThatKeysCannotBeHeard) {
    testing::TempFolder home;
    testing::GnomeKeyring keyring(home.path() / "keyring");
    testing::QivraPro app(testing::inBuildTree(QIVRA_PRO), home.path(),
                          {"DISPLAY=", "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY="});
    ASSERT_TRUE(testing::eventually([&] { return app.logged(accessibilityRequired); }));
    ASSERT_TRUE(testing::eventually([&] { return app.logged("Started"); }));
    EXPECT_TRUE(app.process().running());
    // The lock qivra-share takes before it touches the live data file.
    const auto instanceLock = testing::QivraPro::dataFolder(home.path()) / "QivraPro.instance.lock";
    EXPECT_EQ(platform::InstanceLock::acquire(instanceLock).outcome(),
              platform::InstanceLock::Outcome::busy);
    app.process().stop();
    EXPECT_TRUE(platform::InstanceLock::acquire(instanceLock).isHeld());
    EXPECT_TRUE(WIFEXITED(app.process().status()));
    EXPECT_EQ(WEXITSTATUS(app.process().status()), 0);
}

TEST(QivraProLegacyMigrationTest, FirstStartMigratesTheEarlierDataFolder) {
    testing::TempFolder home;
    testing::GnomeKeyring keyring(home.path() / "keyring");
    std::filesystem::create_directories(home.path() / "data/Qivra");
    std::filesystem::copy(testing::inSourceTree(QIVRA_SHARING_FIXTURES) / "binary/full",
                          home.path() / "data/Qivra", std::filesystem::copy_options::recursive);
    const auto errors = home.path() / "stderr.log";
    testing::QivraPro app(testing::inBuildTree(QIVRA_PRO), home.path(),
                          {"DISPLAY=", "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY="}, errors);
    const std::string line =
        "[DataPersistence] Migrated legacy Qivra data: 3 shortcuts, 5 actions, 1 trigger, "
        "1 context, 1 menu, 1 palette; 5 items skipped";
    ASSERT_TRUE(testing::eventually([&] {
        return platform::readWholeFile(errors).value_or("").find(line) != std::string::npos;
    }));
    const auto dataFile = testing::QivraPro::dataFolder(home.path()) / "DataStore.json";
    ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(dataFile); }));
    const DataStore stored = DataStore::decodeDocument(*platform::readWholeFile(dataFile));
    EXPECT_EQ(stored.shortcuts.size(), 3u);
    EXPECT_EQ(stored.actions.size(), 5u);
    EXPECT_EQ(stored.shortcuts[0].name, "Morning");
    // The earlier folder is only read.
    EXPECT_TRUE(std::filesystem::exists(home.path() / "data/Qivra/Actions.plist"));
    app.process().stop();
}

using testing::commandOption;
using testing::keyJ;
using testing::keyK;
const std::string greeting = "Hello, wörld ✓";

// A desktop with our text field in front, and qivra-pro typing the greeting
// when `hotkey` is pressed.
class QivraProDesktopTest : public ::testing::Test {
protected:
    void startWith(HotkeyTrigger hotkey, bool paste = false) {
        startWith(testing::typingStore(hotkey, greeting, paste));
    }
    void startWith(const DataStore& store) {
        app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);
    }

    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::XTestKeys user;
    std::unique_ptr<testing::QivraPro> app;
};

TEST_F(QivraProDesktopTest, AHotkeyTypesIntoTheFrontApplicationAndIsSwallowed) {
    startWith({.keycode = keyK, .modifiers = commandOption});
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(desktop.textOnce(greeting), greeting) << app->activityLog();
    // A key that matches nothing goes through unchanged.
    user.chord({XK_x});
    EXPECT_EQ(desktop.textOnce(greeting + "x"), greeting + "x");
}

// The server gives the core keyboard the keymap of the device that typed
// last and tells every client of a new keyboard: the product types through
// the XTEST device, the user on a keyboard. Each press, from either device,
// fires once and reaches no window.
TEST_F(QivraProDesktopTest, AHotkeyFiresFromEitherKeyboardAfterEveryTypingCommand) {
    startWith({.keycode = keyK, .modifiers = commandOption});
    testing::XTestKeys keyboard("Xvfb keyboard", nullptr);
    std::string typed;
    for (int press = 1; press <= 50; ++press) {
        const bool onKeyboard = press % 2 == 0;
        (onKeyboard ? keyboard : user).chord({XK_Control_L, XK_Alt_L, XK_k});
        typed += greeting;
        ASSERT_EQ(desktop.textOnce(typed), typed)
            << app->activityLog() << "press " << press << " on the "
            << (onKeyboard ? "keyboard" : "XTEST device");
    }
    // Nothing fired twice behind the last press.
    keyboard.chord({XK_x});
    EXPECT_EQ(desktop.textOnce(typed + "x"), typed + "x");
}

// A hotkey run that fails while the editor is in front is told in one desktop
// notification per run, and no dialog opens: a second press gives a second
// notification, not a stack of alerts.
TEST_F(QivraProDesktopTest, AFailingHotkeyRunGivesOneNotificationEachAndNoDialog) {
    testing::QtTestApp<QCoreApplication> qt;
    testing::FakeNotificationServer server;
    ASSERT_TRUE(server.registered());
    app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO),
                                testing::hotkeyStore({.keycode = keyK, .modifiers = commandOption},
                                                     "AppleScriptShortcut", {{"script", "beep"}}),
                                "qvOpenEditorAtLaunch=true\n");
    const pid_t pid = app->process().pid();
    platform::LinuxWorkspace workspace(
        "qivra-pro", testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")}}));
    ASSERT_TRUE(testing::eventually([&] {
        if (activeWindowPid() == pid) return true;
        workspace.activate(pid);
        return false;
    })) << "the editor in front";
    const auto dialogs = [] {
        return testing::commandOutput("xdotool search --name 'Failed' 2>/dev/null");
    };
    for (std::size_t press = 1; press <= 2; ++press) {
        user.chord({XK_Control_L, XK_Alt_L, XK_k});
        ASSERT_TRUE(testing::eventually([&] { return server.notices().size() >= press; }))
            << app->activityLog();
    }
    const auto notices = server.notices();
    ASSERT_EQ(notices.size(), 2u);
    for (const auto& [summary, body] : notices) {
        EXPECT_EQ(summary, "Shortcut \u201CGreeting\u201D Failed");
        EXPECT_EQ(body.rfind("Greet: ", 0), 0u) << body;
    }
    EXPECT_EQ(dialogs(), "") << "no alert window";
    EXPECT_EQ(activeWindowPid(), pid) << "the editor keeps the keyboard";
}

TEST_F(QivraProDesktopTest, AHotkeyHidesTheFrontApplication) {
    startWith(testing::hotkeyStore({.keycode = keyJ, .modifiers = commandOption},
                                   "ApplicationShortcut", {{"actionType", 11}}));
    const std::string pid = std::to_string(desktop.fieldPid());
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    // Every window of the field is iconified, as xprop reads it.
    EXPECT_TRUE(testing::eventually([&] {
        const std::string command =
            "n=0; for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,//g'); do "
            "xprop -id $w _NET_WM_PID | grep -q '= " +
            pid +
            "$' && "
            "{ xprop -id $w WM_STATE | grep -q Iconic || exit 1; n=1; }; done; [ $n = 1 ]";
        return std::system(command.c_str()) == 0;
    }));
}

// An X server of the test's own on which no key was ever pressed: the
// hotkey is the first key it sees, and that key's device becomes the core
// keyboard's source as it is pressed.
TEST(QivraProFreshServerTest, TheFirstKeyTheServerSeesFiresItsHotkey) {
    testing::XvfbServer server;
    const char* sessionDisplay = std::getenv("DISPLAY");
    const std::string restore = sessionDisplay ? sessionDisplay : "";
    setenv("DISPLAY", server.display().c_str(), 1);
    {
        testing::TempFolder home;
        testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
        const auto app = desktop.startQivraPro(
            testing::inBuildTree(QIVRA_PRO),
            testing::typingStore({.keycode = keyK, .modifiers = commandOption}, greeting, false));
        testing::XTestKeys user(server.display().c_str());
        user.chord({XK_Control_L, XK_Alt_L, XK_k});
        EXPECT_EQ(desktop.textOnce(greeting), greeting) << app->activityLog();
    }
    setenv("DISPLAY", restore.c_str(), 1);
}

TEST_F(QivraProDesktopTest, AHotkeySwitchesToThePreviousFrontApplication) {
    const auto otherField =
        desktop.installOtherField("org.qivra.OtherField", home.path() / "other.txt");
    startWith(testing::hotkeyStore({.keycode = keyJ, .modifiers = commandOption},
                                   "ApplicationShortcut", {{"actionType", 22}}));
    // The other application opens over the field, which qivra-pro saw in front.
    testing::ChildProcess other(otherField);
    ASSERT_TRUE(testing::eventually([&] { return activeWindowPid() == other.pid(); }));
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_TRUE(testing::eventually([&] { return activeWindowPid() == desktop.fieldPid(); }))
        << app->activityLog();
    // And pressed again, back to the other.
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_TRUE(testing::eventually([&] { return activeWindowPid() == other.pid(); }))
        << app->activityLog();
}

TEST_F(QivraProDesktopTest, TypingIgnoresTheModifiersTheUserStillHolds) {
    startWith({.keycode = keyK, .modifiers = commandOption});
    // As a person types it: K is let go first, and the shortcut starts
    // while Ctrl and Alt are still down.
    user.press(XK_Control_L);
    user.press(XK_Alt_L);
    user.chord({XK_k});
    ASSERT_TRUE(testing::eventually([&] { return app->logged("Triggered"); }));
    EXPECT_EQ(desktop.textOnce(greeting), greeting) << app->activityLog();
    user.release(XK_Alt_L);
    user.release(XK_Control_L);
    user.chord({XK_x});
    EXPECT_EQ(desktop.textOnce(greeting + "x"), greeting + "x");
}

// Greek, Cyrillic, letters outside the US keymap and ASCII in one text, on
// the keymap's own keys, spare codes plain and with Shift; typed again after
// the user locks Caps Lock, which the text must not feel and which stays
// locked afterwards.
TEST_F(QivraProDesktopTest, AHotkeyTypesMixedScriptsExactlyWithCapsLockOnOrOff) {
    const std::string mixed = "Καλημέρα Κόσμε, Привет Мир, wörld ✓ — 42 Times! ";
    startWith(testing::typingStore({.keycode = keyK, .modifiers = commandOption}, mixed, false));
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    ASSERT_EQ(desktop.textOnce(mixed), mixed) << app->activityLog();
    user.chord({XK_Caps_Lock});
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    ASSERT_EQ(desktop.textOnce(mixed + mixed), mixed + mixed) << app->activityLog();
    user.chord({XK_x});
    EXPECT_EQ(desktop.textOnce(mixed + mixed + "X"), mixed + mixed + "X");
}

TEST_F(QivraProDesktopTest, ATwoStrokeSequenceTypesOnlyWhenComplete) {
    startWith(
        {.keycode = keyK, .modifiers = commandOption, .sequenceStrokes = {{keyJ, commandOption}}});
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    user.chord({XK_x});
    EXPECT_EQ(desktop.textOnce("x"), "x") << app->activityLog();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_EQ(desktop.textOnce("x" + greeting), "x" + greeting);
}

TEST_F(QivraProDesktopTest, ThePasteRouteRestoresTheClipboard) {
    testing::QtTestApp<QApplication> qt;
    QGuiApplication::clipboard()->setText("kept on the clipboard");
    startWith({.keycode = keyK, .modifiers = commandOption}, true);
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(desktop.textOnce(greeting), greeting) << app->activityLog();
    EXPECT_TRUE(testing::eventually(
        [] { return QGuiApplication::clipboard()->text() == "kept on the clipboard"; }));
}

TEST_F(QivraProDesktopTest, AKeyWithoutAnXKeyFailsClearlyAndLetsGoOfItsModifiers) {
    // Command-fn: Ctrl is pressed, fn has no key on X11.
    startWith(testing::hotkeyStore({.keycode = keyK, .modifiers = commandOption}, "KeyShortcut",
                                   {{"keycode", 63}, {"command", true}, {"hasKey", true}}));
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_TRUE(testing::eventually([&] {
        return app->logged(
            "Greet: Failed to create key down event for keycode 63: This keyboard has no key for "
            "key code 63.");
    })) << app->activityLog();
    // Ctrl is up again: x types x.
    user.chord({XK_x});
    EXPECT_EQ(desktop.textOnce("x"), "x");
}

TEST_F(QivraProDesktopTest, KeysTypedWithShiftHeldStayOutOfTheDebugLog) {
    constexpr std::uint64_t commandShift = 0x120000;  // Ctrl+Shift on X11
    startWith({.keycode = keyK, .modifiers = commandShift});
    // A password typed with Shift held through it, into the front window.
    user.press(XK_Shift_L);
    for (testing::KeySym key : {XK_p, XK_a, XK_s, XK_s, XK_w, XK_o, XK_r, XK_d, XK_1})
        user.chord({key});
    user.release(XK_Shift_L);
    ASSERT_EQ(desktop.textOnce("PASSWORD!"), "PASSWORD!");
    user.chord({XK_Control_L, XK_Shift_L, XK_k});
    EXPECT_EQ(desktop.textOnce("PASSWORD!" + greeting), "PASSWORD!" + greeting);

    const auto debugLog = [&] {
        return platform::readWholeFile(home.path() / "state/qivra-pro/log/qivra_debug.log")
            .value_or("");
    };
    // The hotkey's own stroke is logged; none of the password's keys are.
    EXPECT_TRUE(testing::eventually([&] {
        return debugLog().find("handleHotkey: keycode=40 modifiers=0x120000") != std::string::npos;
    })) << debugLog();
    for (int key : {35, 0, 1, 13, 31, 15, 2, 18})
        EXPECT_EQ(debugLog().find("handleHotkey: keycode=" + std::to_string(key) + " "),
                  std::string::npos)
            << "key " << key << " in " << debugLog();
}

TEST_F(QivraProDesktopTest, KeysOfAHeldHotkeyReachTheFrontWindowWhileItIsHeld) {
    constexpr std::int64_t keyF6 = 97, keyF7 = 98;
    DataStore store;
    // Holding F6: Command-A (Ctrl+A) selects everything, then "x" replaces it.
    const EntityID replace = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = replace, .name = "Replace"});
    store.linkAction({store.nextAction(),
                      "Select all",
                      "KeyShortcut",
                      {{"keycode", 0}, {"command", true}, {"hasKey", true}}},
                     replace);
    store.linkAction({store.nextAction(), "Type x", "KeyboardShortcut", {{"text", "x"}}}, replace);
    store.linkLauncher(
        {store.nextLauncher(), HotkeyTrigger{.keycode = keyF6, .holdDuration = 0.3f}}, replace);
    // F7 types "y" at the press and again every 0.2 s while held.
    const EntityID repeat = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = repeat, .name = "Repeat"});
    store.linkAction({store.nextAction(), "Type y", "KeyboardShortcut", {{"text", "y"}}}, repeat);
    store.linkLauncher(
        {store.nextLauncher(),
         HotkeyTrigger{.keycode = keyF7, .repeatEnabled = true, .repeatDelay = 0.2f}},
        repeat);
    startWith(store);

    user.chord({XK_a});
    user.chord({XK_b});
    ASSERT_EQ(desktop.textOnce("ab"), "ab");
    user.press(XK_F6);
    EXPECT_EQ(desktop.textOnce("x", 5), "x") << "while F6 is still down";
    user.release(XK_F6);

    user.press(XK_F7);
    EXPECT_TRUE(testing::eventually(
        [&] {
            const std::string text = desktop.text();
            return text.size() >= 4 && text == "x" + std::string(text.size() - 1, 'y');
        },
        5))
        << desktop.text() << " while F7 is still down";
    user.release(XK_F7);
}

TEST_F(QivraProDesktopTest, QuittingCutsTypingShortWhereItIs) {
    const std::string text(100, 'q');
    startWith(testing::hotkeyStore({.keycode = keyK, .modifiers = commandOption},
                                   "KeyboardShortcut", {{"text", text}, {"charsPerSecond", 10}}));
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    ASSERT_TRUE(testing::eventually([&] { return desktop.text().size() >= 3; }));
    app->process().stop();
    ASSERT_FALSE(app->process().running());
    // Whatever was on its way has arrived by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(desktop.text().size(), 60u) << desktop.text();
}

}  // namespace
}  // namespace qivra
