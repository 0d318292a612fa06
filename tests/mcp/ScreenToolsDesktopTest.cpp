// The screen tools of the server program on a real desktop: Xvfb (from the
// desktop session), openbox, the AT-SPI bus and the Qt controls with a
// password field, a red square, a "Report" window and a "Confirm" dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <fstream>
#include <nlohmann/json.hpp>

#include "mcp/MCPClientToken.h"
#include "models/json/Base64.h"
#include "platform/files/AtomicFile.h"
#include "tests/mcp/MCPServerHome.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/Openbox.h"
#include "tests/support/OuterFrame.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::waitUntil;

const std::string screenToken = "screen-token-0123456789";
const std::string sentinel = "Sentinel-9f3e-never-leaves";

class ScreenToolsDesktopTest : public ::testing::Test {
protected:
    ScreenToolsDesktopTest() {
        testing::admitClientToEveryTool(home.path() / ".local/share/qivra-pro/mcp", screenToken);
    }

    std::unique_ptr<testing::ChildProgram> startServer(bool withDisplay = true) const {
        std::vector<std::string> environment = {"HOME=" + home.path().string(),
                                                "PATH=/usr/bin:/bin", "TZ=UTC",
                                                "QIVRA_MCP_TOKEN=" + screenToken};
        std::vector<std::string> passed = {"DBUS_SESSION_BUS_ADDRESS"};
        if (withDisplay) passed.insert(passed.end(), {"DISPLAY", "XAUTHORITY"});
        for (const auto& name : passed)
            if (const char* value = std::getenv(name.c_str()))
                environment.push_back(name + "=" + value);
        return std::make_unique<testing::ChildProgram>(
            qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), std::vector<std::string>{},
            environment);
    }

    // The whole result of one call.
    json call(const std::string& tool, const json& arguments = json::object()) {
        server->send(json{{"jsonrpc", "2.0"},
                          {"id", ++id},
                          {"method", "tools/call"},
                          {"params", {{"name", tool}, {"arguments", arguments}}}}
                         .dump() +
                     "\n");
        const auto line = server->readLine();
        answers += line;
        if (line.empty()) return {{"content", {{{"type", "text"}, {"text", "(no answer)"}}}}};
        return json::parse(line)["result"];
    }
    std::string text(const std::string& tool, const json& arguments = json::object()) {
        return call(tool, arguments)["content"][0]["text"].get<std::string>();
    }
    json report(const std::string& tool, const json& arguments = json::object()) {
        return json::parse(text(tool, arguments), nullptr, false);
    }
    QImage picture(const json& result) {
        const auto bytes = base64Decode(result["content"][1]["data"].get<std::string>());
        return bytes ? QImage::fromData(bytes->data(), static_cast<int>(bytes->size())) : QImage();
    }
    // The window the window manager calls active; 0 when none.
    static std::uint64_t activeWindow() {
        const auto root = testing::commandOutput("xprop -root _NET_ACTIVE_WINDOW");
        const auto at = root.find("# ");
        return at == std::string::npos ? 0 : std::strtoull(root.c_str() + at + 2, nullptr, 16);
    }
    // The process of the active window; 0 when none.
    static int activeWindowPid() {
        const auto window = activeWindow();
        if (window == 0) return 0;
        const auto pid =
            testing::commandOutput("xprop -id " + std::to_string(window) + " _NET_WM_PID");
        const auto equals = pid.find("= ");
        return equals == std::string::npos ? 0 : std::atoi(pid.c_str() + equals + 2);
    }
    json controlsState() const {
        std::ifstream in(home.path() / "controls.json");
        return json::parse(in, nullptr, false);
    }
    // The window row of the window titled `title`, once listed.
    json windowTitled(const std::string& title) {
        json found;
        waitUntil([&] {
            lastList = text("get_windows");
            const auto listed = json::parse(lastList, nullptr, false);
            for (const auto& row : listed["windows"])
                if (row["title"] == title) found = row;
            return !found.is_null();
        });
        return found;
    }
    // Where the square's top-left corner is on the screen.
    std::pair<int, int> squareAt(const std::string& app) {
        const auto square = report("find_element", {{"app_name", app}, {"title", "Square"}});
        EXPECT_EQ(square["count"], 1);
        return {square["matches"][0]["position"]["x"], square["matches"][0]["position"]["y"]};
    }
    // The colour a pixel is closest to: red, blue or neither (gray).
    static Qt::GlobalColor colourAt(const QImage& image, int x, int y) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) return Qt::red;
        if (pixel.blue() > 200 && pixel.red() < 60 && pixel.green() < 60) return Qt::blue;
        return Qt::gray;
    }

    testing::QtTestApp<QCoreApplication> app;
    const testing::Openbox openbox;
    testing::AccessibilityBus bus;
    testing::TempFolder home;
    std::unique_ptr<testing::ChildProcess> controls;
    std::unique_ptr<testing::ChildProgram> server;
    int id = 0;
    std::string answers;
    std::string lastList;
};

TEST_F(ScreenToolsDesktopTest, AnAgentSeesAndWorksTheDesktopWithoutThePassword) {
    ASSERT_TRUE(openbox.ready());
    ASSERT_TRUE(bus.ready());
    controls = std::make_unique<testing::ChildProcess>(
        std::vector<std::string>{qivra::testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                 (home.path() / "controls.json").string(), "0", "0", sentinel},
        std::vector<std::string>{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    server = startServer();
    const json window = windowTitled("Qivra test controls");
    ASSERT_FALSE(window.is_null()) << lastList;
    const auto xid = window["id"].get<std::uint64_t>();
    const auto frame = testing::outerFrame(xid);
    EXPECT_EQ((std::vector<int>{window["position"]["x"], window["position"]["y"],
                                window["size"]["width"], window["size"]["height"]}),
              frame);
    const std::string app = window["app"];
    EXPECT_EQ(window["pid"], controls->pid());

    // Controls and the redacted password.
    ASSERT_TRUE(waitUntil([&] {
        return text("read_screen", {{"app_name", app}, {"max_depth", 12}})
                   .find("\u2022\u2022\u2022\u2022") != std::string::npos;
    }));
    const auto screenTree = text("read_screen", {{"app_name", app}, {"max_depth", 12}});
    EXPECT_NE(screenTree.find("\"redacted\": true"), std::string::npos);
    EXPECT_NE(text("click_element", {{"app_name", app}, {"role", "AXButton"}, {"title", "save"}})
                  .find("Performed AXPress."),
              std::string::npos);
    EXPECT_TRUE(waitUntil([&] { return controlsState().value("saves", 0) == 1; }));
    EXPECT_EQ(text("click_menu", {{"app_name", app}, {"menu_path", {"File", "Save\u2026"}}}),
              "Clicked menu: File \u2192 Save\u2026");
    EXPECT_TRUE(waitUntil([&] { return controlsState().value("menuSaves", 0) == 1; }));

    // Pictures: the window, a clipped region, a change.
    const auto [sx, sy] = squareAt(app);
    const auto image = picture(call("screenshot", {{"window_id", xid}, {"format", "png"}}));
    EXPECT_EQ(image.width(), frame[2]);
    EXPECT_EQ(image.height(), frame[3]);
    EXPECT_EQ(colourAt(image, sx + 30 - frame[0], sy + 30 - frame[1]), Qt::red);
    const auto region = call(
        "screenshot", {{"region", {{"x", 1200}, {"y", 700}, {"width", 500}, {"height", 500}}}});
    EXPECT_EQ(picture(region).size(), QSize(80, 100));
    const auto area = picture(call(
        "screenshot",
        {{"format", "png"}, {"region", {{"x", sx}, {"y", sy}, {"width", 60}, {"height", 60}}}}));
    EXPECT_EQ(colourAt(area, 30, 30), Qt::red);
    const json around = {{"x", sx - 20}, {"y", sy - 20}, {"width", 100}, {"height", 100}};
    // The snapshot is of a still window: on a busy machine the rows above the
    // square were still being drawn after the menu closed (a line of their
    // edge differed), which the comparison then reported as the change.
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = text("compare_screenshots",
                                 {{"mode", "snapshot"}, {"label", "sq"}, {"region", around}});
        EXPECT_EQ(stored.rfind("Snapshot 'sq' stored (100\u00d7100)", 0), 0u) << stored;
        return report("compare_screenshots", {{"label", "sq"}, {"region", around}})
                   .value("changed_pixels", -1) == 0;
    }));
    text("click_element", {{"app_name", app}, {"role", "AXButton"}, {"title", "Turn blue"}});
    EXPECT_TRUE(waitUntil([&] {
        const auto now = picture(call("screenshot", {{"format", "png"}, {"region", around}}));
        return colourAt(now, 50, 50) == Qt::blue;
    }));
    const auto diff = report("compare_screenshots", {{"label", "sq"}, {"region", around}});
    EXPECT_GT(diff.value("changed_pixels", 0), 0);
    const auto& changed = diff["changed_region"];
    EXPECT_GE(changed["x"].get<int>(), 20);
    EXPECT_GE(changed["y"].get<int>(), 20);
    EXPECT_LE(changed["x"].get<int>() + changed["width"].get<int>(), 80);
    EXPECT_LE(changed["y"].get<int>() + changed["height"].get<int>(), 80);

    // Moving, waiting, activating, blockers.
    EXPECT_EQ(
        text("move_window",
             {{"window_id", xid}, {"x", 100}, {"y", 100}, {"width", 640}, {"height", 480}}),
        "Window window #" + std::to_string(xid) + ": moved to (100, 100), resized to 640\u00d7480");
    // Read back before the answer: the frame is there already.
    EXPECT_EQ(testing::outerFrame(xid), (std::vector<int>{100, 100, 640, 480}));
    // The search field's own X window is no window to move.
    const auto fields = testing::childWindows(xid);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(text("move_window", {{"window_id", fields.front()}, {"x", 0}, {"y", 0}}),
              "Error [TOOL_FAILED]: Not a movable window.");
    EXPECT_EQ(text("move_window", {{"window_id", fields.front()}, {"width", 100}, {"height", 100}}),
              "Error [TOOL_FAILED]: Not a movable window.");
    EXPECT_EQ(testing::outerFrame(xid), (std::vector<int>{100, 100, 640, 480}));
    text("click_element", {{"app_name", app}, {"role", "AXButton"}, {"title", "Open report"}});
    const auto waited = report("wait_until", {{"window_title", "Report"}, {"timeout_s", 20}});
    EXPECT_EQ(waited["matched"], true);
    EXPECT_GT(waited["polls"].get<int>(), 1);

    // The report over the (now blue) square: a picture of the screen shows the
    // report there, one of the window still its square.
    const auto blueSquare = squareAt(app);
    const int bx = blueSquare.first, by = blueSquare.second;
    const auto reportWindow = windowTitled("Report");
    ASSERT_FALSE(reportWindow.is_null()) << lastList;
    const auto reportID = reportWindow["id"].get<std::uint64_t>();
    text("move_window", {{"window_id", reportID}, {"x", bx - 50}, {"y", by - 50}});
    // On top of the controls' window: exactly that window becomes active.
    EXPECT_EQ(text("focus_window", {{"window_id", reportID}}),
              "Focused window #" + std::to_string(reportID));
    EXPECT_EQ(activeWindow(), reportID);
    EXPECT_EQ(text("focus_window", {{"window_id", xid}}), "Focused window #" + std::to_string(xid));
    EXPECT_EQ(activeWindow(), xid);
    EXPECT_EQ(text("focus_window", {{"window_id", reportID}}),
              "Focused window #" + std::to_string(reportID));
    EXPECT_EQ(activeWindow(), reportID);
    EXPECT_TRUE(waitUntil([&] {
        const auto onScreen = picture(call(
            "screenshot", {{"region", {{"x", bx}, {"y", by}, {"width", 60}, {"height", 60}}}}));
        return !onScreen.isNull() && colourAt(onScreen, 30, 30) != Qt::blue;
    })) << "the report covers the square";
    const auto moved = testing::outerFrame(xid);
    const auto covered = picture(call("screenshot", {{"window_id", xid}, {"format", "png"}}));
    EXPECT_EQ(covered.size(), QSize(moved[2], moved[3]));
    EXPECT_EQ(colourAt(covered, bx + 30 - moved[0], by + 30 - moved[1]), Qt::blue)
        << "windows above stay hidden";
    EXPECT_EQ(text("activate_app", {{"app_name", app}}), "Activated '" + app + "'");
    EXPECT_TRUE(waitUntil([&] { return activeWindowPid() == controls->pid(); }));
    text("click_element", {{"app_name", app}, {"role", "AXButton"}, {"title", "Ask confirm"}});
    json blockers;
    EXPECT_TRUE(waitUntil([&] {
        blockers = report("get_frontmost_blocker");
        return blockers.value("count", 0) > 0;
    }));
    EXPECT_EQ(blockers["frontmost"]["title"], "Confirm");
    EXPECT_EQ(blockers["frontmost"]["layer"], 8);
    EXPECT_EQ(text("dismiss_dialog", {{"button_title", "OK"}})
                  .rfind("Pressed 'OK' on dialog 'Confirm'", 0),
              0u);
    EXPECT_TRUE(waitUntil([&] { return report("get_frontmost_blocker")["count"] == 0; }));

    // The report closed: its id is stale, and focusing it fails.
    testing::commandOutput("wmctrl -i -c " + std::to_string(reportID));
    EXPECT_TRUE(
        waitUntil([&] { return text("get_windows").find("\"Report\"") == std::string::npos; }));
    EXPECT_EQ(text("focus_window", {{"window_id", reportID}}),
              "Error [WINDOW_NOT_FOUND]: Window id " + std::to_string(reportID) +
                  " not found or not resolvable");
    EXPECT_NE(activeWindow(), reportID);

    const auto run = server->finish();
    EXPECT_EQ(answers.find(sentinel), std::string::npos);
    EXPECT_EQ(run.err.find(sentinel), std::string::npos);
    EXPECT_NE(run.err.find("Accessibility permission granted"), std::string::npos) << run.err;
}

TEST_F(ScreenToolsDesktopTest, WithoutADisplayTheServerStillAnswers) {
    server = startServer(false);
    EXPECT_EQ(
        text("screenshot").rfind("Error [PERMISSION_MISSING]: Failed to capture screenshot.", 0),
        0u);
    EXPECT_EQ(text("get_windows"), "Error [TOOL_FAILED]: Failed to get window list");
    // Nothing to post keys and clicks to, nor a clipboard: each call fails at
    // once, saying so, and none claims it was done. Each would need the
    // user's approval now, which nobody is asked for (no application runs
    // here to ask: a request would have failed saying so).
    platform::writeFileAtomically(home.path() / ".local/share/qivra-pro/mcp/mcp-policy.json",
                                  R"({"globalLevel":"balanced","tools":{}})");
    const std::vector<std::pair<std::string, json>> actuations = {
        {"press_key", {{"key", "c"}, {"modifiers", {"ctrl"}}}},
        {"click", {{"x", 10}, {"y", 10}}},
        {"mouse_move", {{"x", 10}, {"y", 10}}},
        {"mouse_drag", {{"from_x", 1}, {"from_y", 1}, {"to_x", 9}, {"to_y", 9}}},
        {"mouse_scroll", {{"delta_y", 3}}},
        {"type_text", {{"text", "x"}}},
        {"get_clipboard", json::object()},
        {"set_clipboard", {{"text", "x"}}}};
    for (const auto& [tool, arguments] : actuations) {
        const auto result = call(tool, arguments);
        const auto said = result["content"][0]["text"].get<std::string>();
        EXPECT_EQ(result.value("isError", false), true) << tool;
        EXPECT_EQ(said.rfind("Error [TOOL_FAILED]: ", 0), 0u) << said;
        EXPECT_NE(said.find("No X display is available"), std::string::npos) << said;
        for (const char* claim : {"Pressed:", "-click at", "Mouse moved", "Dragged from",
                                  "Scrolled (", "Typed ", "Clipboard set", "not available yet"})
            EXPECT_EQ(said.find(claim), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace qivra::mcp
