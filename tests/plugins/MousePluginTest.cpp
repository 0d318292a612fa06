#include "plugins/apps-windows-ui/mouse/MousePlugin.h"
#include "plugins/apps-windows-ui/mouse/TargetWindowFrame.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using nlohmann::json;
using platform::MouseButton;
using platform::PointerEvent;
using platform::ScreenPoint;
using testing::described;
using testing::runOnWorker;
using Kind = PointerEvent::Kind;
using Dict = AnyCodable::Dictionary;

// Alpha (pid 101) in front, its main window at (100, 100), 400 × 300.
json pointerDesktop(std::vector<double> frame = {100, 100, 400, 300}) {
    const json main = {{"id", "main"}, {"role", "AXWindow"}, {"frame", frame}};
    return {{"front", 101},
            {"apps", {{{"pid", 101}, {"id", "org.example.Alpha"}, {"name", "Alpha"}}}},
            {"accessibility",
             {{"applications",
               {{{"pid", 101}, {"focusedWindow", "main"}, {"windows", json::array({main})}}}}}}};
}

AnyCodableMap movements(std::vector<Dict> list, std::int64_t coordSystem = 1) {
    AnyCodable::Array array;
    for (auto& entry : list)
        array.emplace_back(std::move(entry));
    return {{"movements", std::move(array)}, {"coordSystem", coordSystem}};
}

PointerEvent button(Kind kind, ScreenPoint at, MouseButton which = MouseButton::left,
                    int count = 1) {
    return {kind, at, which, count};
}

class MousePluginTest : public ::testing::Test {
protected:
    MousePluginTest() { use(pointerDesktop()); }

    void use(const json& fixture) {
        plugin.reset();
        workspace = platform::SimWorkspace::fromFixture(fixture);
        ax = platform::SimAccessibility::fromFixture(fixture["accessibility"], &loop);
        plugin = std::make_unique<MousePlugin>(loop, *ax, *workspace, record, pointer, &screen);
    }
    std::string result(AnyCodableMap data, double* seconds = nullptr) {
        const auto outcome = runOnWorker(loop, [&] { return plugin->execute(data, {}); });
        if (seconds) *seconds = outcome.seconds;
        return described(outcome.result);
    }

    platform::VirtualTimeLoop loop;
    std::unique_ptr<platform::SimWorkspace> workspace;
    std::unique_ptr<platform::SimAccessibility> ax;
    platform::SimPointerSynth pointer{loop};
    platform::SimScreen screen;
    FrontApplicationRecord record;
    std::unique_ptr<MousePlugin> plugin;
};

TEST_F(MousePluginTest, PostsEachMovementInWindowCoordinates) {
    EXPECT_EQ(result(movements({{{"moveType", 0}, {"x", 10}, {"y", 20}},
                                {{"moveType", 5}, {"x", 5}, {"y", 5}, {"origin", "br"}},
                                {{"moveType", 1}, {"Origin", 1}}},
                               2)),
              "Did 3 mouse movements on the front window.");
    EXPECT_EQ(pointer.events(), (std::vector<PointerEvent>{
                                    {Kind::move, {110, 120}},
                                    button(Kind::buttonDown, {110, 120}),
                                    button(Kind::buttonUp, {110, 120}),
                                    {Kind::move, {495, 395}},
                                    {Kind::move, {500, 100}},
                                    button(Kind::buttonDown, {500, 100}, MouseButton::right),
                                    button(Kind::buttonUp, {500, 100}, MouseButton::right),
                                }));
    EXPECT_EQ(result(movements({{{"moveType", 5}}}, 3)),
              "Did 1 mouse movement on the focused window.");
}

TEST_F(MousePluginTest, MeasuresScreenCornersOnTheMainDisplay) {
    screen.main = platform::ScreenInfo{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
    EXPECT_EQ(result(movements({{{"moveType", 0}, {"x", 10}, {"y", 10}, {"Origin", 3}}})),
              "Did 1 mouse movement on the screen.");
    EXPECT_EQ(pointer.events().front(), (PointerEvent{Kind::move, {10, 1070}}));
    EXPECT_EQ(MousePlugin::quartzPoint({10, 70}, &screen), (ScreenPoint{10, 1010}));
    EXPECT_EQ(MousePlugin::pickedLocation({1900, 1000}, 1, "bottom/RIGHT", std::nullopt, &screen),
              (ScreenPoint{20, 80}));
    EXPECT_EQ(
        MousePlugin::pickedLocation({150, 120}, 2, "TR", AXFrame{100, 100, 400, 300}, &screen),
        (ScreenPoint{350, 20}));
}

TEST_F(MousePluginTest, DoubleClicksScrollsAndReadsTheOlderForm) {
    EXPECT_EQ(result(movements({{{"moveType", 2}, {"x", 1}, {"y", 2}},
                                {{"moveType", 12}, {"wheel", -4}},
                                {{"Type", 3}, {"XValue", 10}, {"YValue", 20}}})),
              "Did 3 mouse movements on the screen.");
    const auto posted = pointer.posted();
    ASSERT_EQ(posted.size(), 7u);
    EXPECT_EQ(posted[1].event, button(Kind::buttonDown, {1, 2}, MouseButton::left, 1));
    EXPECT_EQ(posted[3].event, button(Kind::buttonDown, {1, 2}, MouseButton::left, 2));
    EXPECT_EQ(posted[4].event, button(Kind::buttonUp, {1, 2}, MouseButton::left, 2));
    EXPECT_DOUBLE_EQ(platform::toSeconds(posted[3].at - posted[2].at), 0.05);
    EXPECT_EQ(posted[5].event.kind, Kind::scroll);
    EXPECT_EQ(posted[5].event.wheelY, -4) << "four lines down";
    EXPECT_EQ(posted[6].event, (PointerEvent{Kind::move, {10, 20}}));
}

TEST_F(MousePluginTest, DragsInStepsOfThirtyTwoPixels) {
    pointer.placePointer(ScreenPoint{100, 100});
    double seconds = 0;
    EXPECT_EQ(result(movements({{{"moveType", 10}, {"x", 640}, {"pauseAfter", 0.001}}}), &seconds),
              "Did 1 mouse movement on the screen.");
    const auto posted = pointer.posted();
    ASSERT_EQ(posted.size(), 22u) << "a first event, 20 steps and the target";
    for (const auto& item : posted)
        EXPECT_EQ(item.event.kind, Kind::drag);
    EXPECT_EQ(posted[1].event.at, (ScreenPoint{132, 100}));
    EXPECT_EQ(posted.back().event.at, (ScreenPoint{740, 100}));
    EXPECT_NEAR(platform::toSeconds(posted.back().at - posted.front().at), 0.45, 1e-9);
}

TEST_F(MousePluginTest, FarAndNonFiniteTargetsStayBounded) {
    // 1280 × 800: a drag by 10^12 ends at the right edge in 40 steps.
    EXPECT_EQ(result(movements({{{"moveType", 10}, {"x", 1e12}}})),
              "Did 1 mouse movement on the screen.");
    EXPECT_EQ(pointer.events().size(), 42u);
    EXPECT_EQ(pointer.events().back().at, (ScreenPoint{1280, 0}));
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(result(movements({{{"moveType", 6}, {"x", infinity}}})),
              "failure: Could not drag the mouse.");
    EXPECT_EQ(result(movements({{{"moveType", 5}, {"x", infinity}}})),
              "failure: Could not move the mouse.");

    const auto steps = MousePlugin::parsedSteps(
        movements({{{"moveType", 11}, {"Wheel", std::numeric_limits<std::int64_t>::min()}},
                   {{"moveType", 11}, {"wheel", 1e30}, {"x", -9e18}},
                   {{"moveType", 11}, {"wheel", 0}},
                   {{"moveType", 11}, {"x", 7.9}}}));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].wheel, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(steps[1].wheel, std::numeric_limits<std::int32_t>::max())
        << "a wheel no integer holds leaves the amount to x";
    EXPECT_EQ(steps[2].wheel, 3);
    EXPECT_EQ(steps[3].wheel, 7);
}

TEST_F(MousePluginTest, StopsAtTheFirstFailureKeepingWhatWasDone) {
    EXPECT_EQ(result(movements({{{"moveType", 5}, {"x", 1}},
                                {{"moveType", 5}, {"x", 2}},
                                {{"moveType", 15}},
                                {{"moveType", 5}, {"x", 3}}})),
              "failure: Unknown mouse movement: 15");
    EXPECT_EQ(pointer.events().size(), 2u);
    EXPECT_EQ(result(movements({{{"moveType", 4}}})),
              "failure: No saved mouse position. Add \u201cSave Current Position\u201d first.");
    pointer.placePointer(ScreenPoint{42, 24});
    EXPECT_EQ(result(movements({{{"moveType", 3}}, {{"moveType", 5}}, {{"moveType", 4}}})),
              "Did 3 mouse movements on the screen.");
    EXPECT_EQ(pointer.events().back(), (PointerEvent{Kind::move, {42, 24}}));
}

TEST_F(MousePluginTest, AnEventTheDesktopDidNotTakeFailsWithItsReason) {
    const std::string noDisplay = "No X display is available.";
    pointer.failEventsWhen([](const PointerEvent&) { return true; }, noDisplay);
    EXPECT_EQ(result(movements({{{"moveType", 5}, {"x", 1}}})),
              "failure: Could not move the mouse. " + noDisplay);
    // The pointer moves; what comes after it does not.
    pointer.failEventsWhen([](const PointerEvent& e) { return e.kind != Kind::move; }, noDisplay);
    const std::pair<Dict, std::string> cases[] = {
        {{{"moveType", 0}}, "Could not send the mouse click. "},
        {{{"moveType", 1}}, "Could not send the mouse click. "},
        {{{"moveType", 7}}, "Could not send the mouse click. "},
        {{{"moveType", 14}}, "Could not send the mouse click. "},
        {{{"moveType", 6}, {"x", 50}, {"y", 50}}, "Could not drag the mouse. "},
        {{{"moveType", 11}}, "Could not scroll. "},
    };
    for (const auto& [step, said] : cases)
        EXPECT_EQ(result(movements({step})), "failure: " + said + noDisplay) << said;
    for (const auto& event : pointer.events())
        EXPECT_EQ(event.kind, Kind::move);
}

TEST_F(MousePluginTest, WindowCoordinatesNeedTrustAndAWindowWithASize) {
    ax->setTrusted(false);
    const std::string refused = result(movements({{{"moveType", 0}}}, 2));
    EXPECT_TRUE(
        refused.starts_with("failure: Accessibility permission is required for Window "
                            "and Focus mouse actions. "))
        << refused;
    EXPECT_TRUE(pointer.events().empty());
    use(pointerDesktop({100, 100, 0, 300}));
    EXPECT_EQ(result(movements({{{"moveType", 0}}}, 2)),
              "failure: No front window. Click a window in another app, then click Test again.");
    EXPECT_TRUE(pointer.events().empty());
}

// The location picker measures from the window manager's frame of the front
// user application's window: its active one, else its frontmost one;
// nothing for the screen or without a window of that application.
TEST_F(MousePluginTest, ThePickersWindowFrameIsTheFrontApplicationsWindow) {
    const auto window = [](std::uint64_t id, std::int32_t pid, platform::ScreenRect frame,
                           bool active = false) {
        platform::WorkspaceWindow made;
        made.id = id;
        made.pid = pid;
        made.frame = frame;
        made.active = active;
        return made;
    };
    const auto frame = [&](std::int64_t system) {
        return workspaceTargetWindowFrame(*workspace, record, system);
    };
    EXPECT_EQ(frame(2), std::nullopt);
    workspace->addWindow(window(7, 202, {0, 0, 50, 50}));
    EXPECT_EQ(frame(2), std::nullopt) << "another application's window";
    workspace->addWindow(window(1, 101, {10, 20, 300, 200}));
    EXPECT_EQ(frame(2), (AXFrame{10, 20, 300, 200}));
    workspace->addWindow(window(2, 101, {-40, 60, 640, 480}, true));
    for (const std::int64_t system : {2, 3})
        EXPECT_EQ(frame(system), (AXFrame{-40, 60, 640, 480})) << system;
    for (const std::int64_t system : {1, 0, 4})
        EXPECT_EQ(frame(system), std::nullopt) << system;
    use({{"apps", json::array()}, {"accessibility", json::object()}});
    EXPECT_EQ(frame(2), std::nullopt) << "no user application";
}

TEST_F(MousePluginTest, ReadsOlderSingleActions) {
    EXPECT_EQ(result({{"x", 1}}),
              "failure: Add at least one mouse movement (Click, Move, Drag, \u2026).");
    EXPECT_EQ(result({{"actionType", 5}}), "Did 1 mouse movement on the screen.");
    EXPECT_EQ(pointer.events().back().wheelY, -3) << "three lines down";
    EXPECT_EQ(result({{"actionType", 4}, {"x", 5}, {"toY", 9}}),
              "Did 1 mouse movement on the screen.");
    EXPECT_EQ(pointer.events().back(), (PointerEvent{Kind::drag, {5, 9}}));
    // With an empty movement list "actionType" is both the older double
    // click and the window coordinates.
    EXPECT_EQ(result({{"actionType", 2}, {"movements", AnyCodable::Array{}}, {"x", 1}}),
              "Did 1 mouse movement on the front window.");
    EXPECT_EQ(pointer.events().back(), button(Kind::buttonUp, {101, 100}, MouseButton::left, 2));
    EXPECT_EQ(MousePlugin::resolvedCoordSystem({{"subAction", "mainWindow"}, {"coordSystem", 1}}),
              2);
    EXPECT_EQ(MousePlugin::parsedSteps({{"movements", AnyCodable::Array{}},
                                        {"Movements", AnyCodable::Array{Dict{{"moveType", 9}}}}})
                  .size(),
              1u);
}

}  // namespace
}  // namespace qivra::plugins
