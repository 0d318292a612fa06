#include <gtest/gtest.h>

#include "tests/mcp/tools/ScreenToolsRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

// The window manager manages the listed windows up to the dialogs; the
// banner (id 14) is an overlay of its own, as an override-redirect window is.
class WindowManagerToolTest : public ::testing::Test, protected ScreenToolsRig {
protected:
    WindowManagerToolTest() {
        const auto listed = desktop.windows->onScreenWindows();
        for (const auto& window : *listed)
            if (window.layer < platform::WindowLayer::dock)
                desktop.workspace->addWindow(
                    {window.id, window.pid, window.title.value_or(""), window.frame, window.frame});
    }
    std::vector<std::string> windowCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : desktop.workspace->calls())
            if (call.rfind("moveResize", 0) == 0 || call.rfind("activate", 0) == 0)
                calls.push_back(call);
        return calls;
    }
};

TEST_F(WindowManagerToolTest, ListsLayerZeroWindowsFrontToBack) {
    const auto all = reportOf(windows.getWindows({}));
    ASSERT_EQ(all["count"], 2);
    EXPECT_EQ(all["windows"][0], (json{{"app", "Alpha"},
                                       {"title", "Main"},
                                       {"id", 11},
                                       {"pid", 101},
                                       {"position", {{"x", 0}, {"y", 30}}},
                                       {"size", {{"width", 800}, {"height", 600}}}}));
    EXPECT_EQ(all["windows"][1]["title"], "Report");
    const auto beta = reportOf(windows.getWindows({{"app_name", "bETA"}}));
    ASSERT_EQ(beta["count"], 1);
    EXPECT_EQ(beta["windows"][0]["id"], 12);

    // No owner the server can name: listed, its application unknown. No
    // title: listed with "", but never found by title.
    desktop.windows->add({{21, std::nullopt, 105, "Ghost", 0, std::nullopt, {0, 0, 10, 10}}});
    desktop.windows->add({{22, "Alpha", 101, std::nullopt, 0, std::nullopt, {0, 0, 10, 10}}});
    const auto more = reportOf(windows.getWindows({}));
    ASSERT_EQ(more["count"], 4);
    EXPECT_EQ(more["windows"][0]["id"], 22);
    EXPECT_EQ(more["windows"][0]["title"], "");
    EXPECT_EQ(more["windows"][1], (json{{"app", ""},
                                        {"title", "Ghost"},
                                        {"id", 21},
                                        {"pid", 105},
                                        {"position", {{"x", 0}, {"y", 0}}},
                                        {"size", {{"width", 10}, {"height", 10}}}}));
    EXPECT_EQ(reportOf(windows.getWindows({{"app_name", "alpha"}}))["count"], 2);
    EXPECT_FALSE(windows.findVisibleWindow("", std::nullopt));
    EXPECT_EQ((*windows.findVisibleWindow("REP", "beta"))["id"], 12);
    EXPECT_FALSE(windows.findVisibleWindow("Palette", std::nullopt));  // layer 3

    desktop.windows->setReadable(false);
    EXPECT_EQ(textOf(windows.getWindows({})), "Error [TOOL_FAILED]: Failed to get window list");
}

TEST_F(WindowManagerToolTest, ResolvesWindowElementsByTitleFrameOrOnlyWindow) {
    EXPECT_FALSE(windows.windowInfo(-1));
    EXPECT_FALSE(windows.windowInfo(4294967296LL));
    const auto byTitle = windows.resolveWindowElement(11);
    ASSERT_TRUE(byTitle);
    EXPECT_EQ(byTitle->pid, 101);
    auto& ax = *desktop.accessibility;
    EXPECT_EQ(std::get<std::string>(ax.attribute(byTitle->element, "AXTitle")), "Main");

    // Titles differ: the frame decides, within 2 points.
    desktop.windows->update(12, [](platform::SimWindow& w) {
        w.window.title = "Renamed";
        w.window.frame = {601.5, 100, 500, 398.5};
    });
    const auto byFrame = windows.resolveWindowElement(12);
    ASSERT_TRUE(byFrame);
    EXPECT_EQ(std::get<std::string>(ax.attribute(byFrame->element, "AXTitle")), "Report");
    // Neither: Beta has two windows, so nothing; Gamma has one, so that one.
    desktop.windows->update(12, [](platform::SimWindow& w) { w.window.frame = {0, 0, 5, 5}; });
    EXPECT_FALSE(windows.resolveWindowElement(12));
    desktop.windows->update(13, [](platform::SimWindow& w) {
        w.window.title = "Other";
        w.window.frame = {0, 0, 5, 5};
    });
    EXPECT_TRUE(windows.resolveWindowElement(13));
}

TEST_F(WindowManagerToolTest, MovesAndResizesWithTheTextsOfEachCase) {
    struct Case {
        json arguments;
        std::string text;
    } cases[] = {
        {{{"window_id", 11}, {"x", 10.9}, {"y", -3.7}}, "Window window #11: moved to (10, -3)"},
        {{{"window_id", 11},
          {"app_name", "Nope"},
          {"width", 640},
          {"height", 480},
          {"x", 100},
          {"y", 100}},
         "Window window #11: moved to (100, 100), resized to 640\u00d7480"},
        {{{"app_name", "alpha"}, {"x", 1e300}, {"y", -1e300}},
         "Window 'alpha': moved to (9223372036854775807, -9223372036854775808)"},
        {{{"app_name", "Alpha"}, {"x", 5}},
         "No changes specified for 'Alpha' window. Provide x/y and/or width/height."},
        {{{"window_id", -1}, {"x", 1}, {"y", 1}},
         "Error [WINDOW_NOT_FOUND]: Window id -1 not found or not resolvable"},
        {{{"window_id", 4294967296LL}},
         "Error [WINDOW_NOT_FOUND]: Window id 4294967296 not found or not resolvable"},
        {{{"window_id", 14}, {"x", 1}, {"y", 1}}, "Error [TOOL_FAILED]: Not a movable window."},
        {{{"window_id", 99}, {"x", 1}, {"y", 1}}, "Error [TOOL_FAILED]: Not a movable window."},
        {{{"window_id", "7"}}, "Error [INVALID_ARGS]: Required parameter: app_name (or window_id)"},
        {json::object(), "Error [INVALID_ARGS]: Required parameter: app_name (or window_id)"},
        {{{"app_name", "Nope"}}, "Error [APP_NOT_FOUND]: Application 'Nope' not found running"},
        {{{"app_name", "Beta"}, {"window_title", "Missing"}},
         "Error [WINDOW_NOT_FOUND]: No window found for 'Beta' with title containing 'Missing'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(windows.moveWindow(c.arguments)), c.text) << c.arguments.dump();
    // By id the window manager moved window 11 alone; the banner never moved.
    EXPECT_EQ(windowCalls(), (std::vector<std::string>{"moveResize 11 10.9,-3.7",
                                                       "moveResize 11 100,100 640x480"}));
    EXPECT_EQ(desktop.windows->window(14)->frame, (platform::ScreenRect{1000, 40, 260, 80}));
    // The values go to the accessibility interface unchanged.
    const auto main = windows.resolveWindowElement(11);
    const auto position = desktop.accessibility->attribute(main->element, "AXPosition");
    EXPECT_EQ(std::get<platform::ScreenPoint>(position), (platform::ScreenPoint{1e300, -1e300}));
}

// The answer is the frame the window manager reports afterwards.
TEST_F(WindowManagerToolTest, AnswersWithTheFrameReadBack) {
    desktop.workspace->addWindow({31, 101, "Fixed", {0, 0, 300, 200}, {0, 0, 300, 200}});
    desktop.windows->add({{31, "Alpha", 101, "Fixed", 0, std::nullopt, {0, 0, 300, 200}}});
    EXPECT_EQ(textOf(windows.moveWindow({{"window_id", 31}, {"width", 640}, {"height", 480}})),
              "Window window #31: resized to 640\u00d7480");
    EXPECT_EQ(desktop.workspace->managedWindow(31)->frame, (platform::ScreenRect{0, 0, 640, 480}));
    // Closed since: nothing to move.
    desktop.workspace->closeWindow(31);
    EXPECT_EQ(textOf(windows.moveWindow({{"window_id", 31}, {"x", 5}, {"y", 5}})),
              "Error [TOOL_FAILED]: Not a movable window.");
}

TEST_F(WindowManagerToolTest, FocusesExactlyTheWindowNamedOrFails) {
    EXPECT_EQ(textOf(windows.focusWindow({{"window_id", 12}})), "Focused window #12");
    EXPECT_TRUE(desktop.workspace->managedWindow(12)->active);
    EXPECT_FALSE(desktop.workspace->managedWindow(15)->active);
    EXPECT_EQ(textOf(windows.focusWindow({{"window_id", 14}})),
              "Error [TOOL_FAILED]: Not a window that can be focused.");
    EXPECT_EQ(textOf(windows.focusWindow({{"window_id", 77}})),
              "Error [WINDOW_NOT_FOUND]: Window id 77 not found or not resolvable");
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"activateWindow 12"});
}

TEST_F(WindowManagerToolTest, FocusesActivatesAndListsApplications) {
    const std::pair<json, std::string> unmatched[] = {
        {{{"app_name", "Beta"}, {"window_title", "Nothing"}},
         "Error [NOT_FOUND]: No window found for 'Beta' with title containing 'Nothing'"},
        {{{"app_name", "Zeta"}}, "Error [NOT_FOUND]: Application 'Zeta' not found running"},
        {{{"app_name", "Zeta"}, {"window_title", "Main"}},
         "Error [NOT_FOUND]: Application 'Zeta' not found running"},
    };
    for (const auto& [arguments, text] : unmatched)
        EXPECT_EQ(textOf(windows.focusWindow(arguments)), text) << arguments.dump();
    EXPECT_EQ(textOf(windows.activateApp({{"app_name", "Zeta"}})),
              "Error [NOT_FOUND]: Application 'Zeta' not found. Running GUI apps: Alpha, Beta");
    EXPECT_EQ(textOf(windows.activateApp({})), "Error [TOOL_FAILED]: Required parameter: app_name");
    EXPECT_EQ(windowCalls(), std::vector<std::string>{});

    EXPECT_EQ(textOf(windows.focusWindow({{"app_name", "Beta"}, {"window_title", "rep"}})),
              "Focused 'Beta' window 'rep'");
    EXPECT_TRUE(desktop.workspace->managedWindow(12)->active);
    EXPECT_EQ(desktop.workspace->frontmostApplication()->pid, 102);
    EXPECT_EQ(textOf(windows.activateApp({{"app_name", "example.gamma"}})), "Activated 'Gamma'");
    EXPECT_EQ(desktop.workspace->frontmostApplication()->pid, 103);
    EXPECT_EQ(textOf(windows.focusWindow({{"window_id", 11}})), "Focused window #11");
    EXPECT_EQ(time.sleeps, 0);  // each in front at once

    // A window manager that keeps the front where it is: every way of asking
    // fails after the bounded wait, naming the window in front.
    desktop.workspace->refuseActivations(true);
    const std::string inFront = "in front is 'Alpha', window #11 'Main'";
    const std::pair<std::function<ToolResult()>, std::string> refused[] = {
        {[&] {
             return windows.activateApp({{"app_name", "Gamma"}});
         },
         "'Gamma' did not come to the front; "},
        {[&] {
             return windows.focusWindow({{"app_name", "Beta"}});
         },
         "'Beta' did not come to the front; "},
        {[&] {
             return windows.focusWindow({{"app_name", "Beta"}, {"window_title", "Report"}});
         },
         "'Beta' window 'Report' did not come to the front; "},
        {[&] {
             return windows.focusWindow({{"window_id", 12}});
         },
         "Window #12 did not become active; "},
    };
    for (const auto& [request, text] : refused)
        EXPECT_EQ(textOf(request()), "Error [TOOL_FAILED]: " + text + inFront);
    // Applications are awaited about two seconds each.
    EXPECT_EQ(time.sleeps, 80);
    EXPECT_EQ(time.now() - platform::MonotonicTime{}, std::chrono::seconds(4));

    const auto regular = reportOf(windows.listApps({}));
    EXPECT_EQ(regular["count"], 2);
    EXPECT_FALSE(regular["apps"][0].contains("activationPolicy"));
    const auto withAccessory = reportOf(windows.listApps({{"include_accessory", true}}));
    ASSERT_EQ(withAccessory["count"], 3);  // never the background Notifier
    EXPECT_EQ(withAccessory["apps"][2]["activationPolicy"], "accessory");
    EXPECT_EQ(withAccessory["apps"][2]["bundleId"], "org.example.Gamma");
}

// The worked example's display: 1440 × 900 points with a 25-point bar on
// top. Beta's "Report" window (id 12) refuses to be resized; Gamma's palette
// (id 13) does not tell its size.
struct TilingDesktop {
    static json fixture() {
        auto desktop = test::SimDesktop::fixture();
        auto& applications = desktop["accessibility"]["applications"];
        applications[1]["windows"][1]["refuses"] = {"AXSize"};
        applications[2]["windows"][0]["unreadable"] = {"AXSize"};
        return desktop;
    }
    TilingDesktop() { desktop.screen.main = {{0, 0, 1440, 900}, {0, 25, 1440, 875}}; }

    test::SimDesktop desktop{fixture()};
    SleepingTime time;
    WindowManagerTool windows{
        {*desktop.windows, *desktop.workspace, *desktop.accessibility, time, &desktop.screen}};
};

TEST(WindowTilingToolTest, TilesToTheFramesOfEachPosition) {
    struct Case {
        json arguments;
        std::string window, position;
        std::vector<double> frame;  // as answered: x, y, width, height
    } cases[] = {
        {{{"position", "left"}, {"window_id", 11}}, "window #11", "left", {8, 33, 708, 859}},
        {{{"position", "right"}, {"window_id", 11}}, "window #11", "right", {724, 33, 708, 859}},
        {{{"position", "top"}, {"window_id", 11}}, "window #11", "top", {8, 33, 1424, 425}},
        {{{"position", "bottom"}, {"window_id", 11}}, "window #11", "bottom", {8, 466, 1424, 425}},
        {{{"position", "bottom_right"}, {"window_id", 11}},
         "window #11",
         "bottom_right",
         {724, 466, 708, 425}},
        {{{"position", "fill"}, {"window_id", 11}}, "window #11", "fill", {8, 33, 1424, 859}},
        // Alpha's window is 800 × 600; Gamma's size cannot be read.
        {{{"position", "center"}, {"window_id", 11}}, "window #11", "center", {320, 162, 800, 600}},
        {{{"position", "center"}, {"window_id", 13}}, "window #13", "center", {364, 247, 712, 429}},
        {{{"position", " Top-Left\n"}, {"app_name", "Alpha"}},
         "'Alpha'",
         "top_left",
         {8, 33, 708, 425}},
        {{{"position", "BOTTOMLEFT"}, {"app_name", "beta"}, {"window_title", "confirm"}},
         "'beta'",
         "bottom_left",
         {8, 466, 708, 425}},
        {{{"tile", "fill"}, {"window_id", 11}}, "window #11", "fill", {8, 33, 1424, 859}},
        // Out of range: the main screen.
        {{{"position", "left"}, {"window_id", 11}, {"screen", -1}},
         "window #11",
         "left",
         {8, 33, 708, 859}},
        {{{"position", "left"}, {"window_id", 11}, {"screen", 2}},
         "window #11",
         "left",
         {8, 33, 708, 859}},
        // A display beside the main one whose top lies above the main one's.
        {{{"position", "left"}, {"window_id", 11}, {"screen", 1}},
         "window #11",
         "left",
         {1448, -292, 488, 684}},
    };
    for (const auto& c : cases) {
        TilingDesktop tiling;
        tiling.desktop.screen.others = {{{1440, -300, 1000, 700}, {1440, -300, 1000, 700}}};
        const auto result = tiling.windows.tileWindow(c.arguments);
        ASSERT_FALSE(isError(result)) << c.arguments.dump() << textOf(result);
        const json frame = {
            {"x", c.frame[0]}, {"y", c.frame[1]}, {"width", c.frame[2]}, {"height", c.frame[3]}};
        EXPECT_EQ(reportOf(result),
                  (json{{"window", c.window}, {"position", c.position}, {"frame", frame}}))
            << c.arguments.dump();
    }
}

TEST(WindowTilingToolTest, SetsTheSizeThenThePositionUnrounded) {
    TilingDesktop tiling;
    ASSERT_FALSE(isError(tiling.windows.tileWindow({{"position", "bottom"}, {"window_id", 11}})));
    auto& ax = *tiling.desktop.accessibility;
    const auto window = tiling.windows.resolveWindowElement(11);
    ASSERT_TRUE(window);
    EXPECT_EQ(std::get<platform::ScreenPoint>(ax.attribute(window->element, "AXPosition")),
              (platform::ScreenPoint{8, 466.5}));
    EXPECT_EQ(std::get<platform::AXSize>(ax.attribute(window->element, "AXSize")),
              (platform::AXSize{1424, 425.5}));
    EXPECT_EQ(ax.log(),
              (std::vector<std::string>{"set AXSize alpha-main", "set AXPosition alpha-main"}));
}

TEST(WindowTilingToolTest, AnswersEachFailureWithItsTextAndCode) {
    const std::string positions =
        "Error [INVALID_ARGS]: Required: position (one of left, right, top, bottom, top_left, "
        "top_right, bottom_left, bottom_right, center, fill)";
    const struct Case {
        json arguments;
        std::string text;
    } cases[] = {
        {json::object(), positions},
        {{{"position", "top left"}, {"window_id", 11}}, positions},
        {{{"position", "middle"}, {"tile", "fill"}, {"window_id", 11}}, positions},
        {{{"position", 3}, {"window_id", 11}}, positions},
        {{{"position", "left"}}, "Error [INVALID_ARGS]: Required: app_name or window_id"},
        {{{"position", "left"}, {"window_id", 99}},
         "Error [WINDOW_NOT_FOUND]: Window id 99 not found or not resolvable"},
        {{{"position", "left"}, {"app_name", "Nope"}},
         "Error [APP_NOT_FOUND]: Application 'Nope' not found running"},
        {{{"position", "left"}, {"app_name", "Beta"}, {"window_title", "Missing"}},
         "Error [WINDOW_NOT_FOUND]: No window found for 'Beta'"},
        // The size is refused; the position is still set.
        {{{"position", "left"}, {"window_id", 12}},
         "Error [TOOL_FAILED]: Failed to tile window #12 to left"},
        {{{"position", "fill"}, {"app_name", "Beta"}, {"window_title", "report"}},
         "Error [TOOL_FAILED]: Failed to tile 'Beta' to fill"},
    };
    for (const auto& c : cases) {
        TilingDesktop tiling;
        const auto result = tiling.windows.tileWindow(c.arguments);
        EXPECT_EQ(textOf(result), c.text) << c.arguments.dump();
        EXPECT_TRUE(isError(result));
    }
    TilingDesktop refused;
    refused.windows.tileWindow({{"position", "left"}, {"window_id", 12}});
    EXPECT_EQ(refused.desktop.accessibility->log(),
              (std::vector<std::string>{"set AXPosition report"}));

    TilingDesktop noScreen;
    noScreen.desktop.screen.main.reset();
    EXPECT_EQ(textOf(noScreen.windows.tileWindow({{"position", "left"}, {"window_id", 11}})),
              "Error [TOOL_FAILED]: No screen available");
    EXPECT_TRUE(noScreen.desktop.accessibility->log().empty());
}

}  // namespace
}  // namespace qivra::mcp
