// Where qivra-pro's keys go: to the window in front, also when that window
// names no process, and from two runs on one hotkey one after the other.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/AtomicFile.h"

#include <X11/keysym.h>
#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

constexpr std::uint64_t ctrlAlt = 0x180000;  // Command+Option, Ctrl+Alt on X11
using testing::addShortcut;
using testing::keyJ;
using testing::keyK;
constexpr std::int64_t keyH = 4;

// The window in _NET_ACTIVE_WINDOW, as xprop reads it.
std::string activeWindowId() {
    return testing::commandOutput("xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//'");
}

// Public: the shared steps below take the fixture.
class QivraProTypingTargetTest : public ::testing::Test {
public:
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::XTestKeys user;
    std::unique_ptr<testing::QivraPro> app;
};

// With a window in front that has no _NET_WM_PID (class `windowClass`, or
// none when empty): the hotkey types into it, nothing else is activated,
// and a shortcut limited to the text field's application does not fire.
void typesIntoAWindowThatNamesNoProcess(QivraProTypingTargetTest& test,
                                        const std::string& windowClass) {
    DataStore store;
    addShortcut(store, "Greeting", "Greeting", {.keycode = keyK, .modifiers = ctrlAlt},
                "KeyboardShortcut", {{"text", std::string("Hello")}});
    Context inField;
    inField.id = store.nextContext();
    inField.name = "In the field";
    inField.contextType = ContextType::appActivated;
    inField.applicationPath =
        (test.home.path() / "data/applications/org.qivra.TestField.desktop").string();
    addShortcut(store, "Field only", "Field only", {.keycode = keyJ, .modifiers = ctrlAlt},
                "KeyboardShortcut", {{"text", std::string("X")}}, inField);
    test.app = test.desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);

    const auto output = test.home.path() / "bare.txt";
    std::vector<std::string> command{testing::inBuildTree(QIVRA_TEST_BARE_WINDOW), output.string()};
    if (!windowClass.empty()) command.push_back(windowClass);
    // Read before the bare window maps: openbox may focus it at once.
    const std::string fieldWindow = activeWindowId();
    testing::ChildProcess bare(command);
    // openbox may keep a new window behind the one in front; a user would
    // click it, the test asks as a pager does.
    ASSERT_TRUE(testing::eventually([&] {
        return std::system(
                   "xdotool search --name '^Qivra bare window$' windowactivate "
                   ">/dev/null 2>&1") == 0;
    }));
    ASSERT_TRUE(testing::eventually([&] {
        return std::filesystem::exists(output) && activeWindowId() != fieldWindow;
    })) << "the bare window did not come to the front";
    const std::string front = activeWindowId();

    test.user.chord({XK_Control_L, XK_Alt_L, XK_k});
    ASSERT_TRUE(testing::eventually([&] {
        return platform::readWholeFile(output).value_or("") == "Hello";
    })) << platform::readWholeFile(output).value_or("")
        << "\n"
        << test.app->activityLog();
    // The limited shortcut's key goes through to the window; had it fired,
    // its "X" would stand before the second greeting.
    test.user.chord({XK_Control_L, XK_Alt_L, XK_j});
    test.user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_TRUE(testing::eventually([&] {
        return platform::readWholeFile(output).value_or("") == "HelloHello";
    })) << platform::readWholeFile(output).value_or("")
        << "\n"
        << test.app->activityLog();
    EXPECT_EQ(activeWindowId(), front) << "no other window was activated";
    EXPECT_EQ(test.desktop.text(), "") << "nothing reached the field behind it";
    EXPECT_FALSE(test.app->logged("Triggered", "Field only"));
}

TEST_F(QivraProTypingTargetTest, AHotkeyTypesIntoAFrontWindowKnownByItsClassAlone) {
    typesIntoAWindowThatNamesNoProcess(*this, "QivraBare");
}

TEST_F(QivraProTypingTargetTest, AHotkeyTypesIntoAFrontWindowOfNoApplication) {
    typesIntoAWindowThatNamesNoProcess(*this, "");
}

// Two shortcuts on one chord type one after the other, in their order, at
// every press; a third that posts nothing is not held behind them.
TEST_F(QivraProTypingTargetTest, TwoRunsOnOneHotkeyNeverInterleaveTheirKeys) {
    const HotkeyTrigger chord{.keycode = keyH, .modifiers = ctrlAlt};
    DataStore store;
    // Ten characters a second: each word takes half a second to type.
    addShortcut(store, "Say Hello", "Say Hello", chord, "KeyboardShortcut",
                {{"text", std::string("Hello")}, {"charsPerSecond", std::int64_t{10}}});
    addShortcut(store, "Say World", "Say World", chord, "KeyboardShortcut",
                {{"text", std::string("World")}, {"charsPerSecond", std::int64_t{10}}});
    // It posts nothing and reports when done. (A failing command would open
    // its alert, which takes the focus from the field.)
    addShortcut(store, "Moment", "Moment", chord, "PauseShortcut", {{"duration", 0.05}});
    store.shortcuts.back().actions.back().resultParams =
        ResultParams{.onSuccess = ResultAction::reportAndContinue};
    app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store);

    std::string expected;
    for (int press = 1; press <= 20; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        user.chord({XK_Control_L, XK_Alt_L, XK_h});
        if (press == 1) {
            // It is done while the words are still typed.
            ASSERT_TRUE(testing::eventually([&] {
                return app->logged("Completed: Moment", "Moment");
            })) << app->activityLog();
            EXPECT_NE(desktop.text(), "HelloWorld") << "it waited for the typing";
        }
        expected += "HelloWorld";
        ASSERT_EQ(desktop.textOnce(expected, 20), expected) << app->activityLog();
    }
}

}  // namespace
}  // namespace qivra
