#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <X11/keysym.h>
#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/OuterFrame.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestControls.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::keyJ;

// A user presses a hotkey bound to a press of "Save" in another application,
// which qivra-pro finds over the accessibility bus.
TEST(QivraProUIElementTest, AHotkeyPressesAButtonOfAnotherApplication) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    testing::TestControls controls(testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                   home.path() / "controls.json");
    const auto saves = [&] { return controls.count("saves"); };
    ASSERT_TRUE(testing::eventually([&] { return saves() == 0; }));

    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::hotkeyStore(
            {.keycode = keyJ, .modifiers = commandOption}, "InterfaceShortcut",
            {{"actionType", 0}, {"title", "Save"}, {"applicationPath", "qivra-test-controls"}}));
    testing::XTestKeys user;
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_TRUE(testing::eventually([&] { return saves() == 1; })) << app->activityLog();
}

// A user presses a hotkey bound to tiling the front window to the left, and
// the window fills the left half of the screen's usable area, 8 points from
// its edges and from the middle.
TEST(QivraProUIElementTest, AHotkeyTilesTheFrontWindowLeft) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    testing::ChildProcess controls(
        {testing::inBuildTree(QIVRA_TEST_CONTROLS), (home / "controls.json").string()},
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    platform::LinuxWorkspace workspace(
        "qivra-pro", testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                               {"XDG_DATA_HOME", (home / "data").string()},
                                               {"XDG_DATA_DIRS", "/nonexistent"}}));
    std::uint64_t window = 0;
    ASSERT_TRUE(testing::eventually(
        [&] {
            const auto front = workspace.frontmostApplication();
            const auto listed = workspace.windows(controls.pid());
            if (front && front->pid == controls.pid() && !listed.empty())
                window = listed.front().id;
            return window != 0;
        },
        20));
    const auto area = testing::workArea();
    ASSERT_EQ(area.size(), 4u);

    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::hotkeyStore({.keycode = keyJ, .modifiers = commandOption}, "WindowShortcut",
                             {{"actionType", 25}, {"tile", "left"}}));
    testing::XTestKeys user;
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    // Half of what is left between the three gaps, give or take the odd point.
    const int width = (area[2] - 24) / 2;
    std::vector<int> frame;
    EXPECT_TRUE(testing::eventually(
        [&] {
            frame = testing::outerFrame(window);
            return frame[0] == area[0] + 8 && frame[1] == area[1] + 8 &&
                   std::abs(frame[2] - width) <= 1 && frame[3] == area[3] - 16;
        },
        20))
        << ::testing::PrintToString(frame) << " in " << ::testing::PrintToString(area) << "\n"
        << app->activityLog();
}

}  // namespace
}  // namespace qivra
