#include <gtest/gtest.h>

#include <X11/keysym.h>
#include "tests/support/FakeFileManager.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::keyJ;

// A user presses a hotkey bound to showing a folder whose name has blanks,
// and the desktop's file manager is asked to show it. (The command's report
// is checked where the plugin meets the same bus, in the plugin tests.)
TEST(QivraProFolderTest, AHotkeyShowsAFolderInTheFileManager) {
    testing::TempFolder home;
    testing::QtTestApp<QCoreApplication> app;
    testing::FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    const auto folder = home / "Shared Files/x y";
    std::filesystem::create_directories(folder);
    const auto qivra = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::hotkeyStore({.keycode = keyJ, .modifiers = commandOption}, "FinderWindowShortcut",
                             {{"actionType", 1}, {"path", "~/Shared Files/x y"}}),
        {}, {"HOME=" + home.path().string()});
    testing::XTestKeys user;
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_TRUE(testing::eventually([&] { return !fileManager.calls.empty(); }))
        << qivra->activityLog();
    ASSERT_FALSE(fileManager.calls.empty());
    EXPECT_EQ(fileManager.calls[0],
              "ShowFolders file://" + home.path().string() + "/Shared%20Files/x%20y");
}

}  // namespace
}  // namespace qivra
