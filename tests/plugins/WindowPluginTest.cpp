#include "plugins/apps-windows-ui/windows/WindowPlugin.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using nlohmann::json;
using platform::PointerEvent;
using testing::described;
using testing::runOnWorker;

json button(const std::string& id, const std::string& subrole) {
    return {{"id", id}, {"role", "AXButton"}, {"subrole", subrole}};
}

json scrollBar(const std::string& id, const std::string& orientation) {
    return {{"id", id},
            {"role", "AXScrollBar"},
            {"value", 0.5},
            {"attributes", {{"AXOrientation", orientation}}},
            {"children",
             {button(id + "-up", "AXDecrementArrow"), button(id + "-down", "AXIncrementArrow")}}};
}

// Alpha (pid 101) in front with two windows; the first has the title-bar
// buttons and a scroll area whose vertical bar has arrows.
json windowsDesktop() {
    const json area = {{"role", "AXScrollArea"},
                       {"elements", {{"AXVerticalScrollBar", "vbar"}}},
                       {"children", json::array({scrollBar("vbar", "AXVerticalOrientation")})}};
    const json main = {{"id", "main"},
                       {"role", "AXWindow"},
                       {"title", "Main"},
                       {"frame", {100, 100, 400, 300}},
                       {"children",
                        {button("close", "AXCloseButton"), button("mini", "AXMinimizeButton"),
                         button("zoom", "AXZoomButton"), area}}};
    const json other = {{"id", "other"},
                        {"role", "AXWindow"},
                        {"title", "Other"},
                        {"frame", {600, 100, 300, 200}},
                        {"refuses", {"AXMinimized"}}};
    return {{"front", 101},
            {"apps",
             {{{"pid", 101},
               {"id", "org.example.Alpha"},
               {"name", "Alpha"},
               {"path", "/usr/share/applications/org.example.Alpha.desktop"}}}},
            {"accessibility",
             {{"applications",
               {{{"pid", 101}, {"focusedWindow", "main"}, {"windows", {main, other}}}}}}}};
}

class WindowPluginTest : public ::testing::Test {
protected:
    WindowPluginTest() { use(windowsDesktop()); }

    void use(const json& fixture) {
        plugin.reset();
        workspace = platform::SimWorkspace::fromFixture(fixture);
        ax = platform::SimAccessibility::fromFixture(fixture["accessibility"], &loop);
        plugin = std::make_unique<WindowPlugin>(loop, *ax, *workspace, record, pointer, &screen);
    }
    std::string result(AnyCodableMap data) {
        return described(runOnWorker(loop, [&] { return plugin->execute(data, {}); }).result);
    }
    std::vector<double> frame(const std::string& id) {
        const auto found = loop.callOnMain([&] {
            for (const auto& window : axElementArray(*ax, ax->applicationElement(101), "AXWindows"))
                if (axStringAttribute(*ax, window, "AXTitle") == id) return axFrame(*ax, window);
            return std::optional<AXFrame>();
        });
        if (!found) return {};
        return {found->x, found->y, found->width, found->height};
    }
    std::vector<PointerEvent> wheels() {
        std::vector<PointerEvent> out;
        for (const auto& event : pointer.events())
            if (event.kind == PointerEvent::Kind::scroll) out.push_back(event);
        return out;
    }

    platform::VirtualTimeLoop loop;
    std::unique_ptr<platform::SimWorkspace> workspace;
    std::unique_ptr<platform::SimAccessibility> ax;
    platform::SimPointerSynth pointer{loop};
    platform::SimScreen screen;
    FrontApplicationRecord record;
    std::unique_ptr<WindowPlugin> plugin;
};

TEST_F(WindowPluginTest, TilesToEachPlaceWithEightPointsOfSpacing) {
    screen.main = platform::ScreenInfo{{0, 0, 1440, 900}, {0, 0, 1440, 900}};
    const std::vector<std::pair<std::string, std::vector<double>>> cases{
        {"left", {8, 8, 708, 884}},          {"right", {724, 8, 708, 884}},
        {"top", {8, 8, 1424, 438}},          {"bottom", {8, 454, 1424, 438}},
        {"top_left", {8, 8, 708, 438}},      {"top_right", {724, 8, 708, 438}},
        {"bottom_left", {8, 454, 708, 438}}, {"bottom_right", {724, 454, 708, 438}},
        {"fill", {8, 8, 1424, 884}},
    };
    for (const auto& [place, expected] : cases) {
        EXPECT_EQ(result({{"tile", place}}), "Tiled the front window in Alpha.") << place;
        EXPECT_EQ(frame("Main"), expected) << place;
    }
    // The centre keeps the current size (here the last tile's).
    EXPECT_EQ(result({{"subAction", "tile"}, {"tile", "center"}}),
              "Tiled the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{8, 8, 1424, 884}));
}

TEST_F(WindowPluginTest, ReadsTheCommandLikeTheEditor) {
    screen.main = platform::ScreenInfo{{0, 0, 1440, 900}, {0, 0, 1440, 900}};
    EXPECT_EQ(WindowPlugin::resolvedActionType({{"position", " Top-Left \n"}}), 25);
    EXPECT_EQ(result({{"position", " Top-Left \n"}}), "Tiled the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{8, 8, 708, 438}));
    EXPECT_EQ(result({{"tile", 5}, {"position", "right"}}), "Tiled the front window in Alpha.")
        << "a tile that is no text leaves the choice to the position";
    EXPECT_EQ(frame("Main"), (std::vector<double>{724, 8, 708, 884}));
    // Minimizes every window: the last one refuses and has no button, and
    // its result is the command's.
    EXPECT_EQ(result({{"actionType", 3}, {"position", "left"}}),
              "failure: This window does not have that button.");
    EXPECT_EQ(ax->log().back(), "set AXMinimized main");
    EXPECT_EQ(WindowPlugin::resolvedActionType({{"subAction", "Zoom"}}), 0);
    EXPECT_EQ(WindowPlugin::resolvedActionType({{"subAction", "maximize"}, {"Action", "9"}}), 9);
}

TEST_F(WindowPluginTest, RefusesUnknownCommandsAndPlaces) {
    for (const std::int64_t code : {26, -1})
        EXPECT_EQ(result({{"actionType", code}}),
                  "failure: Unknown window action. Choose one from the menu.");
    EXPECT_EQ(result({{"actionType", 25}, {"tile", "middle"}, {"position", "right"}}),
              "failure: Choose a tile position, for example left or right.")
        << "an unreadable tile is not replaced by the position";
    EXPECT_EQ(frame("Main"), (std::vector<double>{100, 100, 400, 300}));
}

TEST_F(WindowPluginTest, MovesToACornerOfTheScreenShowingMostOfTheWindow) {
    screen.main = platform::ScreenInfo{{0, 0, 1440, 900}, {0, 25, 1440, 875}};
    screen.others = {{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1040}}};
    EXPECT_EQ(result({{"subAction", "moveRelative"}, {"x", 1400}, {"y", 0}}),
              "Moved the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{1500, 100, 400, 300}));
    EXPECT_EQ(result({{"subAction", "move"}, {"origin", 2}, {"x", 0}, {"y", 0}}),
              "Moved the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{2960, 740, 400, 300}))
        << "the bottom-right corner sits on that of the second screen's visible area";
    EXPECT_EQ(result({{"subAction", "move"}, {"Origin", 0}, {"XValue", 10}, {"YValue", "5"}}),
              "Moved the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{1450, 5, 400, 300}));
}

TEST_F(WindowPluginTest, ResizesByPercentAndToTheScreen) {
    screen.main = platform::ScreenInfo{{0, 0, 1440, 900}, {0, 25, 1440, 875}};
    EXPECT_EQ(result({{"subAction", "resizePercent"}}), "Resized the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{100, 100, 50, 50}))
        << "no percentages give the smallest size";
    EXPECT_EQ(result({{"subAction", "resizeScreen"}}),
              "Resized the front window to the screen in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{100, 100, 1440, 875}));
    EXPECT_EQ(result({{"subAction", "resizePercent"}, {"widthPercent", 50}, {"height", true}}),
              "Resized the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{100, 100, 720, 50}));
}

TEST_F(WindowPluginTest, AnAnchoredResizeKeepsItsCornerEvenBelowTheSmallestSize) {
    EXPECT_EQ(result({{"actionType", 11}, {"width", -10000}, {"origin", 1}}),
              "Resized the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{450, 100, 50, 300}))
        << "the right edge stays at 500";
    EXPECT_EQ(result({{"actionType", 10}, {"width", 200}, {"height", 100}, {"origin", 2}}),
              "Resized the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{300, 300, 200, 100}));
}

TEST_F(WindowPluginTest, CentresOnTheMainScreen) {
    screen.main = platform::ScreenInfo{{0, 0, 1440, 900}, {0, 25, 1440, 875}};
    EXPECT_EQ(result({{"subAction", "center"}}), "Centered the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{520, 312.5, 400, 300}));
    EXPECT_EQ(result({{"subAction", "center"}, {"centerV", false}, {"x", 0}}),
              "Centered the front window in Alpha.");
    EXPECT_EQ(frame("Main"), (std::vector<double>{520, 312.5, 400, 300}));
}

TEST_F(WindowPluginTest, ScrollsThroughTheBarElseByWheel) {
    EXPECT_EQ(result({{"subAction", "scrollDown"}, {"scrollCount", 3}}), "Scrolled down in Alpha.");
    EXPECT_EQ(ax->presses("vbar-down"), 3);
    EXPECT_TRUE(wheels().empty());
    EXPECT_EQ(result({{"subAction", "scrollUp"}, {"scrollUnit", 2}, {"Count", 10}}),
              "Scrolled up in Alpha.");
    EXPECT_DOUBLE_EQ(std::get<double>(ax->value("vbar")), 0.4);
    EXPECT_EQ(result({{"subAction", "scrollBottom"}}), "Scrolled to the bottom in Alpha.");
    EXPECT_DOUBLE_EQ(std::get<double>(ax->value("vbar")), 1.0);

    // No horizontal bar: the wheel turns, twenty lines a page.
    EXPECT_EQ(result({{"subAction", "scrollLeft"}, {"scrollCount", 3}}), "Scrolled left in Alpha.");
    EXPECT_EQ(result({{"subAction", "scrollRight"}, {"scrollCount", 3}, {"scrollUnit", 1}}),
              "Scrolled right in Alpha.");
    EXPECT_EQ(result({{"subAction", "scrollRightEnd"}}), "Scrolled to the right end in Alpha.");
    const auto turned = wheels();
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_EQ(turned[0].wheelX, -3);
    EXPECT_EQ(turned[1].wheelX, 60);
    EXPECT_EQ(turned[2].wheelX, 1000);
}

TEST_F(WindowPluginTest, HugeScrollCountsStayBounded) {
    EXPECT_EQ(result({{"subAction", "scrollDown"}, {"scrollCount", 1000000000}}),
              "Scrolled down in Alpha.");
    EXPECT_EQ(ax->presses("vbar-down"), WindowPlugin::maxPresses);
    EXPECT_EQ(result({{"subAction", "scrollRight"},
                      {"scrollCount", "9223372036854775807"},
                      {"scrollUnit", 1}}),
              "Scrolled right in Alpha.");
    ASSERT_EQ(wheels().size(), 1u);
    EXPECT_EQ(wheels()[0].wheelX, 2147483647 / 20 * 20) << "the page delta fits 32 bits";
}

TEST_F(WindowPluginTest, WorksTheWindowButtons) {
    EXPECT_EQ(result({{"subAction", "zoom"}}), "Zoomed the front window in Alpha.");
    EXPECT_EQ(ax->presses("zoom"), 1);
    EXPECT_EQ(result({{"subAction", "toolbar"}}),
              "failure: This window does not have that button.");
    EXPECT_EQ(result({{"subAction", "minimize"}}), "Minimized the front window in Alpha.");
    EXPECT_EQ(ax->log().back(), "set AXMinimized main");
    // The other window refuses "AXMinimized" and has no minimize button:
    // the last window's result is the command's.
    EXPECT_EQ(result({{"subAction", "showAll"}}), "failure: Could not restore the window.");
    EXPECT_EQ(result({{"subAction", "close"}}), "Closed the front window in Alpha.");
    EXPECT_EQ(ax->presses("close"), 1);
}

TEST_F(WindowPluginTest, SwitchesWindowsWithoutTrustOrAFrontApplication) {
    ax->setTrusted(false);
    EXPECT_EQ(result({{"subAction", "next"}}), "Switched to the next window in Alpha.");
    use(json{{"apps", json::array()}, {"accessibility", json::object()}});
    ax->setTrusted(false);
    EXPECT_EQ(result({{"actionType", 13}}), "Switched to the next window in the front app.");
    EXPECT_EQ(workspace->calls(),
              (std::vector<std::string>{"key down 50 0x100000", "key up 50 0x100000"}));
    EXPECT_EQ(result({{"actionType", 14}}), "Switched to the previous window in the front app.");
    EXPECT_EQ(workspace->calls().back(), "key up 50 0x120000");
}

TEST_F(WindowPluginTest, OtherCommandsNeedTrustAndAWindow) {
    ax->setTrusted(false);
    const std::string refusal = result({{"subAction", "zoom"}});
    EXPECT_TRUE(
        refusal.starts_with("failure: Accessibility permission is required for window actions. "))
        << refusal;
    EXPECT_EQ(refusal.find("System Settings"), std::string::npos);
    EXPECT_TRUE(result({{"tile", "left"}})
                    .starts_with("failure: Accessibility permission is required for window "
                                 "actions."));
    use(json{{"front", 101},
             {"apps", {{{"pid", 101}, {"id", "org.example.Alpha"}, {"name", "Alpha"}}}},
             {"accessibility", {{"applications", {{{"pid", 101}}}}}}});
    EXPECT_EQ(result({{"subAction", "center"}}),
              "failure: No front window to act on. Click a window in another app, then click "
              "Test again.");
}

}  // namespace
}  // namespace qivra::plugins
