#include <gtest/gtest.h>

#include "tests/mcp/MCPServerRig.h"
#include "tests/mcp/tools/ScreenToolsRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

// The screen tools are reached through the server's one road of a call, on
// the seams the program hands it.
TEST(ScreenToolsDispatchTest, ToolsAnswerThroughTheServerOnTheirSeams) {
    test::SimDesktop desktop;
    platform::QtImageEncoder encoder;
    testing::ServerRig rig;
    rig.writePolicy(R"({"globalLevel":"permissive","tools":{}})");
    rig.seams.accessibility = desktop.accessibility.get();
    rig.seams.workspace = desktop.workspace.get();
    rig.seams.windowServer = desktop.windows.get();
    rig.seams.screen = &desktop.screen;
    rig.seams.screenCapture = desktop.capture.get();
    rig.seams.imageEncoder = &encoder;
    EXPECT_EQ(rig.reportOf(rig.call("get_windows"))["count"], 2);
    EXPECT_EQ(rig.reportOf(rig.call("list_apps"))["count"], 2);
    EXPECT_EQ(rig.reportOf(rig.call("read_screen", {{"app_name", "Beta"}}))["application"], "Beta");
    EXPECT_EQ(rig.reportOf(rig.call("get_frontmost_blocker"))["frontmost"]["title"], "Confirm");
    EXPECT_EQ(rig.call("screenshot", {{"format", "png"}})["content"][1]["mimeType"], "image/png");
    EXPECT_EQ(
        rig.textOf(rig.call("compare_screenshots", {{"mode", "snapshot"}})).rfind("Snapshot", 0),
        0u);
    EXPECT_EQ(rig.reportOf(rig.call("wait_until", {{"window_title", "Main"}}))["matched"], true);
    // A lookup that throws becomes the failed call with its message.
    EXPECT_EQ(rig.textOf(rig.call("find_element", {{"role", "AXButton"}, {"app_name", "Zeta"}})),
              "Error [TOOL_FAILED]: Tool 'find_element' failed: Application 'Zeta' not found. "
              "Running: Alpha, Beta");
}

TEST(ScreenToolsDispatchTest, WithoutTheirSeamsTheToolsAreNotAvailable) {
    testing::ServerRig rig;
    rig.writePolicy(R"({"globalLevel":"permissive","tools":{}})");
    for (const char* tool : {"get_windows", "read_screen", "screenshot", "wait_until"})
        EXPECT_NE(rig.textOf(rig.call(tool)).find("is not available"), std::string::npos) << tool;
}

}  // namespace
}  // namespace qivra::mcp
