#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break their headers.
#include <X11/keysym.h>

#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

constexpr std::uint64_t commandOption = 0x180000;  // Ctrl+Alt on X11
constexpr std::int64_t keyJ = 38;

// A user presses a hotkey bound to a press of "Save" in another application,
// which qivra-pro finds over the accessibility bus.
TEST(QivraProUIElementTest, AHotkeyPressesAButtonOfAnotherApplication) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const auto state = home.path() / "controls.json";
    testing::ChildProcess controls({QIVRA_TEST_CONTROLS, state.string()},
                                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(state); }));
    const auto saves = [&] {
        const auto json =
            nlohmann::json::parse(platform::readWholeFile(state).value_or(""), nullptr, false);
        return json.is_object() ? json.value("saves", 0) : -1;
    };
    ASSERT_EQ(saves(), 0);

    const auto app = desktop.startQivraPro(
        QIVRA_PRO,
        testing::hotkeyStore(
            {.keycode = keyJ, .modifiers = commandOption}, "InterfaceShortcut",
            {{"actionType", 0}, {"title", "Save"}, {"applicationPath", "qivra-test-controls"}}));
    testing::XTestKeys user;
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_TRUE(testing::eventually([&] { return saves() == 1; })) << app->activityLog();
}

}  // namespace
}  // namespace qivra
