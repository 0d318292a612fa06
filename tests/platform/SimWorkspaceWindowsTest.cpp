#include <gtest/gtest.h>

#include "platform/sim/SimWorkspace.h"

namespace qivra::platform {
namespace {

TEST(SimWorkspaceWindows, MovesSizesMinimizesZoomsAndClosesItsWindows) {
    SimWorkspace workspace;
    workspace.addWindow({7, 101, "Main", {10, 20, 300, 200}, {12, 40, 296, 178}});
    workspace.addWindow({8, 102, "Other", {0, 0, 100, 100}, {0, 0, 100, 100}});
    EXPECT_TRUE(workspace.moveResizeWindow(7, ScreenPoint{50, 60}, ScreenSize{400, 300}));
    auto main = workspace.windows(101);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].frame, (ScreenRect{50, 60, 400, 300}));
    EXPECT_EQ(main[0].client, (ScreenRect{52, 80, 396, 278})) << "the decorations stay as wide";
    EXPECT_TRUE(workspace.setWindowMinimized(7, true));
    EXPECT_TRUE(workspace.toggleWindowZoomed(7));
    main = workspace.windows(101);
    EXPECT_TRUE(main[0].minimized && main[0].zoomed);
    EXPECT_TRUE(workspace.closeWindow(7));
    EXPECT_TRUE(workspace.windows(101).empty());
    EXPECT_FALSE(workspace.closeWindow(7)) << "no such window any more";
    EXPECT_EQ(workspace.calls(),
              (std::vector<std::string>{"moveResize 7 50,60 400x300", "minimize 7", "zoom 7",
                                        "close 7", "close 7"}));
}

}  // namespace
}  // namespace qivra::platform
