#include <gtest/gtest.h>

#include "tests/mcp/tools/ScreenToolsRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

class WindowManagerToolTest : public ::testing::Test, protected ScreenToolsRig {};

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

    // No owner: never listed. No title: listed with "", but never found by title.
    desktop.windows->add({{21, std::nullopt, 105, "Ghost", 0, std::nullopt, {0, 0, 10, 10}}});
    desktop.windows->add({{22, "Alpha", 101, std::nullopt, 0, std::nullopt, {0, 0, 10, 10}}});
    const auto more = reportOf(windows.getWindows({}));
    ASSERT_EQ(more["count"], 3);
    EXPECT_EQ(more["windows"][0]["id"], 22);
    EXPECT_EQ(more["windows"][0]["title"], "");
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
        {{{"window_id", "7"}}, "Error [INVALID_ARGS]: Required parameter: app_name (or window_id)"},
        {json::object(), "Error [INVALID_ARGS]: Required parameter: app_name (or window_id)"},
        {{{"app_name", "Nope"}}, "Error [APP_NOT_FOUND]: Application 'Nope' not found running"},
        {{{"app_name", "Beta"}, {"window_title", "Missing"}},
         "Error [WINDOW_NOT_FOUND]: No window found for 'Beta' with title containing 'Missing'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(windows.moveWindow(c.arguments)), c.text) << c.arguments.dump();
    // The values go to the accessibility interface unchanged.
    const auto main = windows.resolveWindowElement(11);
    const auto position = desktop.accessibility->attribute(main->element, "AXPosition");
    EXPECT_EQ(std::get<platform::ScreenPoint>(position), (platform::ScreenPoint{1e300, -1e300}));
}

TEST_F(WindowManagerToolTest, FocusesActivatesAndListsApplications) {
    EXPECT_EQ(textOf(windows.focusWindow({{"window_id", 12}})), "Focused window #12");
    EXPECT_EQ(textOf(windows.focusWindow({{"app_name", "Beta"}, {"window_title", "Nothing"}})),
              "Focused 'Beta' window 'Nothing'");
    EXPECT_EQ(textOf(windows.activateApp({{"app_name", "example.gamma"}})), "Activated 'Gamma'");
    EXPECT_EQ(desktop.workspace->frontmostApplication()->pid, 103);
    EXPECT_EQ(textOf(windows.activateApp({})), "Error [TOOL_FAILED]: Required parameter: app_name");
    EXPECT_EQ(textOf(windows.activateApp({{"app_name", "Zeta"}})),
              "Error [TOOL_FAILED]: Application 'Zeta' not found. Running GUI apps: Alpha, Beta");
    const auto log = desktop.accessibility->log();
    EXPECT_NE(std::find(log.begin(), log.end(), "AXRaise report"), log.end());

    const auto regular = reportOf(windows.listApps({}));
    EXPECT_EQ(regular["count"], 2);
    EXPECT_FALSE(regular["apps"][0].contains("activationPolicy"));
    const auto withAccessory = reportOf(windows.listApps({{"include_accessory", true}}));
    ASSERT_EQ(withAccessory["count"], 3);  // never the background Notifier
    EXPECT_EQ(withAccessory["apps"][2]["activationPolicy"], "accessory");
    EXPECT_EQ(withAccessory["apps"][2]["bundleId"], "org.example.Gamma");
}

}  // namespace
}  // namespace qivra::mcp
