#include <gtest/gtest.h>

#include <thread>

#include <X11/keysym.h>
#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestControls.h"
#include "tests/support/TestTree.h"
#include "tests/support/WindowActivation.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::keyJ;

// A user gives a mouse command its click in the editor, picking the place
// on the screen, and the hotkey then clicks there: the controls application
// counts the click. Every control is found by its accessible name and used
// with XTEST clicks and keys only.
TEST(QivraProMouseFormTest, AUserPicksWhereAMouseCommandClicksAndItClicksThere) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    testing::TestControls controls(testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                   home.path() / "controls.json");
    const auto clicks = [&] { return controls.count("clicks"); };
    ASSERT_TRUE(testing::eventually([&] { return clicks() == 0; }));

    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::hotkeyStore({.keycode = keyJ, .modifiers = commandOption}, "MouseShortcut",
                             {{"coordSystem", std::int64_t(1)},
                              {"actionType", std::int64_t(1)},
                              {"subAction", "screen"},
                              {"movements", AnyCodable::Array{}}}),
        "qvOpenEditorAtLaunch=true\n",
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;
    const auto find = [&](pid_t pid, const std::string& name, std::optional<AtspiRole> role) {
        std::optional<testing::AtspiButtons::Point> point;
        EXPECT_TRUE(testing::eventually(
            [&] {
                point = screenReader.centreOf(pid, name, role);
                return point.has_value();
            },
            20))
            << "no \"" << name << "\" on the accessibility bus";
        return point;
    };
    const auto click = [&](const std::string& name, std::optional<AtspiRole> role) {
        const auto point = screenReader.settledCentreOf(app->process().pid(), name, role);
        EXPECT_TRUE(point) << "no \"" << name << "\" settled on the accessibility bus";
        if (!point) return false;
        user.click(point->x, point->y, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
    };

    ASSERT_TRUE(click("Greeting", std::nullopt));
    std::optional<std::string> edit;
    ASSERT_TRUE(testing::eventually([&] {
        edit = screenReader.nameStartingWith(app->process().pid(), "Edit: Greet");
        return edit.has_value();
    })) << "the command's Edit button";
    ASSERT_TRUE(click(*edit, ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(click("Add Movement", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(click("Click (Left)", ATSPI_ROLE_MENU_ITEM));
    ASSERT_TRUE(find(app->process().pid(), "Click (Left) to 0,0 (TL)", std::nullopt));
    // Where the user means to click, before the overlay dims the screen.
    const auto target = find(controls.pid(), "Clicks", std::nullopt);
    ASSERT_TRUE(target);
    ASSERT_TRUE(click("Pick Location on Screen", std::nullopt));
    // The overlay is up (a window over the screen, above the editor) before
    // the user clicks the place; it takes the click, the controls count nothing.
    ASSERT_TRUE(testing::eventually([] {
        return !testing::commandOutput("xdotool search --onlyvisible --name '^Pick Location$'")
                    .empty();
    }));
    user.click(target->x, target->y, 1);
    const std::string picked =
        "Click (Left) to " + std::to_string(target->x) + "," + std::to_string(target->y) + " (TL)";
    ASSERT_TRUE(find(app->process().pid(), picked, std::nullopt)) << "the row reads the place";
    EXPECT_EQ(clicks(), 0) << "the click went past the overlay";
    ASSERT_TRUE(click("OK", ATSPI_ROLE_PUSH_BUTTON));

    // OK keeps the edit, and the document is saved with it.
    std::optional<AnyCodable::Dictionary> movement;
    ActionData data;
    ASSERT_TRUE(testing::eventually(
        [&] {
            const auto store = DataStore::decodeDocument(
                platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) /
                                        "DataStore.json")
                    .value_or("{}"));
            if (store.actions.size() != 1) return false;
            data = store.actions[0].data;
            const auto list =
                data.contains("movements") ? data.at("movements").arrayValue() : std::nullopt;
            if (!list || list->size() != 1) return false;
            movement = list->front().dictionaryValue();
            return movement.has_value();
        },
        20))
        << app->activityLog();
    EXPECT_EQ(data.at("coordSystem").intValue(), 1);
    EXPECT_EQ(*movement, (AnyCodable::Dictionary{{"moveType", std::int64_t(0)},
                                                 {"x", double(target->x)},
                                                 {"y", double(target->y)},
                                                 {"origin", "TL"},
                                                 {"pauseAfter", 0.2}}));

    // The controls in front, as a user brings them before pressing the hotkey.
    ASSERT_TRUE(testing::activateWindow("--pid " + std::to_string(controls.pid())));
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_TRUE(testing::eventually([&] { return clicks() == 1; }, 20)) << app->activityLog();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(clicks(), 1);
}

}  // namespace
}  // namespace qivra
