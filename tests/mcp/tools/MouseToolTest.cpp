#include "mcp/tools/MouseTool.h"

#include <gtest/gtest.h>

#include "platform/sim/SimPointerSynth.h"
#include "tests/mcp/tools/ToolOnWorker.h"
#include "tests/mcp/tools/ToolResultText.h"

namespace qivra::mcp {
namespace {

using platform::MouseButton;
using platform::PointerEvent;
using platform::ScreenPoint;
using Kind = PointerEvent::Kind;

class MouseToolTest : public ::testing::Test {
protected:
    ToolResult call(ToolResult (MouseTool::*operation)(const ToolArguments&),
                    const ToolArguments& arguments) {
        start = loop.now();
        firstEvent = pointer.posted().size();
        return callOnWorker(loop, [&] { return (tool.*operation)(arguments); });
    }
    // Each posted event with its time after the call began, in ms.
    std::vector<std::pair<PointerEvent, long>> timeline() const {
        // Counted, not timed: the previous call's last event can carry this
        // call's start time.
        std::vector<std::pair<PointerEvent, long>> events;
        const auto posted = pointer.posted();
        for (std::size_t i = firstEvent; i < posted.size(); ++i)
            events.emplace_back(
                posted[i].event,
                std::chrono::duration_cast<std::chrono::milliseconds>(posted[i].at - start)
                    .count());
        return events;
    }

    platform::VirtualTimeLoop loop;
    platform::SimPointerSynth pointer{loop};
    MouseTool tool{{pointer, loop, [](std::int64_t id) -> std::optional<platform::ScreenRect> {
                        if (id == 7) return platform::ScreenRect{100, 50, 400, 300};
                        return std::nullopt;
                    }}};
    platform::TimePoint start;
    std::size_t firstEvent = 0;
};

PointerEvent button(Kind kind, ScreenPoint at, int state, MouseButton which = MouseButton::left) {
    return {kind, at, which, state};
}

TEST_F(MouseToolTest, ClicksAfterAMoveWithCountedStates) {
    const ScreenPoint at{110, 70};
    EXPECT_EQ(textOf(call(&MouseTool::click, {{"x", 10}, {"y", 20}, {"window_id", 7}})),
              "left-click at (110, 70)");
    EXPECT_EQ(timeline(),
              (std::vector<std::pair<PointerEvent, long>>{{{Kind::move, at}, 0},
                                                          {button(Kind::buttonDown, at, 1), 50},
                                                          {button(Kind::buttonUp, at, 1), 70}}));

    EXPECT_EQ(textOf(call(&MouseTool::click, {{"x", 110}, {"y", 70}, {"click_count", 3}})),
              "3× left-click at (110, 70)");
    EXPECT_EQ(timeline(),
              (std::vector<std::pair<PointerEvent, long>>{{{Kind::move, at}, 0},
                                                          {button(Kind::buttonDown, at, 1), 50},
                                                          {button(Kind::buttonUp, at, 1), 70},
                                                          {button(Kind::buttonDown, at, 2), 120},
                                                          {button(Kind::buttonUp, at, 2), 140},
                                                          {button(Kind::buttonDown, at, 3), 190},
                                                          {button(Kind::buttonUp, at, 3), 210}}));
}

TEST_F(MouseToolTest, ClickCountsButtonsAndCoordinatesAtTheirEdges) {
    struct Case {
        ToolArguments arguments;
        std::string text;
        std::size_t events;
        MouseButton button;
    };
    const Case cases[] = {
        {{{"x", 1}, {"y", 2}, {"click_count", 0}}, "left-click at (1, 2)", 1, MouseButton::left},
        {{{"x", 1}, {"y", 2}, {"click_count", -2}}, "left-click at (1, 2)", 1, MouseButton::left},
        {{{"x", 1}, {"y", 2}, {"button", "Right"}}, "Right-click at (1, 2)", 3, MouseButton::left},
        {{{"x", 1}, {"y", 2}, {"button", "right"}}, "right-click at (1, 2)", 3, MouseButton::right},
        {{{"x", 10.9}, {"y", -3.7}, {"button", "middle"}},
         "middle-click at (10, -3)",
         3,
         MouseButton::left},
        {{{"x", 1e300}, {"y", -1e300}},
         "left-click at (9223372036854775807, -9223372036854775808)",
         3,
         MouseButton::left},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textOf(call(&MouseTool::click, c.arguments)), c.text) << c.arguments.dump();
        const auto events = pointer.events();
        ASSERT_GE(events.size(), c.events);
        const std::vector<PointerEvent> mine(events.end() - static_cast<long>(c.events),
                                             events.end());
        EXPECT_EQ(mine.front().kind, Kind::move) << c.arguments.dump();
        if (c.events > 1) {
            EXPECT_EQ(mine[1].button, c.button) << c.arguments.dump();
        }
        // The desktop gets coordinates it can hold.
        EXPECT_LE(std::abs(mine.front().at.x), 2147483647.0) << c.arguments.dump();
    }
    EXPECT_EQ(pointer.events()[0].at, (ScreenPoint{1, 2}));
    EXPECT_EQ(pointer.events().back().at.x, 2147483647.0);
}

TEST_F(MouseToolTest, RefusesMissingCoordinatesAndUnknownWindows) {
    const std::tuple<ToolResult (MouseTool::*)(const ToolArguments&), ToolArguments, std::string>
        cases[] = {
            {&MouseTool::click,
             {{"x", 1}},
             "Error [INVALID_ARGS]: Required parameters: x, y (screen coordinates, or "
             "window-relative with window_id)"},
            {&MouseTool::click,
             {{"x", 1}, {"y", 2}, {"window_id", 99}},
             "Error [WINDOW_NOT_FOUND]: Window id 99 not found"},
            {&MouseTool::click,
             {{"x", 1}, {"y", 2}, {"window_id", 4294967303}},
             "Error [WINDOW_NOT_FOUND]: Window id 4294967303 not found"},
            {&MouseTool::mouseMove,
             {{"x", "1"}, {"y", 2}},
             "Error [TOOL_FAILED]: Required parameters: x, y"},
            {&MouseTool::mouseDrag,
             {{"from_x", 1}, {"from_y", 2}, {"to_x", 3}},
             "Error [TOOL_FAILED]: Required parameters: from_x, from_y, to_x, to_y"},
        };
    for (const auto& [operation, arguments, text] : cases)
        EXPECT_EQ(textOf(call(operation, arguments)), text) << arguments.dump();
    EXPECT_TRUE(pointer.events().empty());
}

TEST_F(MouseToolTest, MovesDragsAndScrolls) {
    EXPECT_EQ(textOf(call(&MouseTool::mouseMove, {{"x", 5.5}, {"y", 6}})), "Mouse moved to (5, 6)");
    EXPECT_EQ(pointer.events(), (std::vector<PointerEvent>{{Kind::move, {5.5, 6}}}));

    EXPECT_EQ(
        textOf(call(
            &MouseTool::mouseDrag,
            {{"from_x", 0}, {"from_y", 0}, {"to_x", 200}, {"to_y", 100}, {"button", "right"}})),
        "Dragged from (0, 0) to (200, 100)");
    const auto drag = timeline();
    // No move before the press.
    ASSERT_EQ(drag.size(), 1u + 20 + 1);
    EXPECT_EQ(drag[0].first, (PointerEvent{Kind::buttonDown, {0, 0}, MouseButton::right}));
    EXPECT_EQ(drag[0].second, 0);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(drag[i].first,
                  (PointerEvent{
                      Kind::drag, {200.0 * (i / 20.0), 100.0 * (i / 20.0)}, MouseButton::right}));
        EXPECT_EQ(drag[i].second, 50 + 10 * (i - 1));
    }
    EXPECT_EQ(drag.back().first, (PointerEvent{Kind::buttonUp, {200, 100}, MouseButton::right}));
    EXPECT_EQ(drag.back().second, 250);

    const auto scrolled = [](std::int32_t y, std::int32_t x) {
        PointerEvent scroll;
        scroll.kind = Kind::scroll;
        scroll.wheelY = y;
        scroll.wheelX = x;
        return scroll;
    };
    const std::size_t before = pointer.events().size();
    EXPECT_EQ(textOf(call(&MouseTool::mouseScroll, {{"delta_y", -5}, {"x", 30}})),
              "Scrolled (dy: -5, dx: 0)");
    EXPECT_EQ(textOf(call(&MouseTool::mouseScroll,
                          {{"delta_x", 1e12}, {"delta_y", -3e12}, {"x", 30}, {"y", 40}})),
              "Scrolled (dy: -2147483648, dx: 2147483647)");
    const auto events = pointer.events();
    EXPECT_EQ(std::vector<PointerEvent>(events.begin() + static_cast<long>(before), events.end()),
              (std::vector<PointerEvent>{
                  scrolled(-5, 0), {Kind::move, {30, 40}}, scrolled(-2147483647 - 1, 2147483647)}));
    EXPECT_EQ(textOf(call(&MouseTool::mouseScroll, ToolArguments::object())),
              "Scrolled (dy: 0, dx: 0)");
}

TEST_F(MouseToolTest, AnEventTheDesktopDidNotTakeEndsTheCallWithItsReason) {
    const std::string noDisplay = "No X display is available.";
    pointer.failEventsWhen([](const PointerEvent&) { return true; }, noDisplay);
    const std::pair<ToolResult (MouseTool::*)(const ToolArguments&), ToolArguments> everyEvent[] = {
        {&MouseTool::click, {{"x", 10}, {"y", 10}}},
        {&MouseTool::mouseMove, {{"x", 10}, {"y", 10}}},
        {&MouseTool::mouseDrag, {{"from_x", 1}, {"from_y", 1}, {"to_x", 9}, {"to_y", 9}}},
        {&MouseTool::mouseScroll, {{"delta_y", 3}}},
        {&MouseTool::mouseScroll, {{"delta_y", 3}, {"x", 1}, {"y", 1}}},
    };
    const std::string said[] = {"Could not click: ", "Could not move the mouse: ",
                                "Could not drag: ", "Could not scroll: ", "Could not scroll: "};
    for (std::size_t i = 0; i < std::size(everyEvent); ++i)
        EXPECT_EQ(textOf(call(everyEvent[i].first, everyEvent[i].second)),
                  "Error [TOOL_FAILED]: " + said[i] + noDisplay)
            << everyEvent[i].second.dump();
    EXPECT_TRUE(pointer.events().empty());

    // A click whose release fails says so; a drag cut short lets go of the
    // button where it stopped.
    pointer.failEventsWhen([](const PointerEvent& e) { return e.kind == Kind::buttonUp; }, "Up.");
    EXPECT_EQ(textOf(call(&MouseTool::click, {{"x", 10}, {"y", 10}})),
              "Error [TOOL_FAILED]: Could not click: Up.");
    int drags = 0;
    pointer.failEventsWhen(
        [&](const PointerEvent& e) { return e.kind == Kind::drag && ++drags == 3; }, "Gone.");
    EXPECT_EQ(textOf(call(&MouseTool::mouseDrag,
                          {{"from_x", 0}, {"from_y", 0}, {"to_x", 200}, {"to_y", 100}})),
              "Error [TOOL_FAILED]: Could not drag: Gone.");
    const auto drag = timeline();
    ASSERT_EQ(drag.size(), 1u + 2 + 1);
    EXPECT_EQ(drag.back().first, (PointerEvent{Kind::buttonUp, {20, 10}}));
}

}  // namespace
}  // namespace qivra::mcp
