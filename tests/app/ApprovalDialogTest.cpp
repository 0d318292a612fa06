#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <future>
#include <string>

#include "mcp/MCPApprovalClient.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/Openbox.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break their headers.
#include <X11/keysym.h>

#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// The output of a shell command, without its last line feed.
std::string output(const std::string& command) {
    std::string text = testing::commandOutput(command);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The title of the window that has the focus, when it is also the topmost
// of the windows openbox manages.
std::string topmostActiveTitle() {
    const std::string active = output("xdotool getactivewindow 2>/dev/null");
    const std::string stacking = output("xprop -root _NET_CLIENT_LIST_STACKING");
    if (active.empty() || stacking.empty()) return "";
    char hex[32];
    std::snprintf(hex, sizeof(hex), "0x%lx", std::stoul(active));
    if (!stacking.ends_with(hex)) return "";
    return output("xdotool getwindowname " + active);
}

TEST(ApprovalDialogTest, TheRunningApplicationAsksTheUserOnTop) {
    testing::TempFolder home;
    testing::GnomeKeyring keyring(home.path() / "keyring");
    testing::AccessibilityBus bus;
    ASSERT_TRUE(bus.ready());
    const testing::Openbox openbox;
    ASSERT_TRUE(openbox.ready());
    testing::QivraPro app(QIVRA_PRO, home.path(),
                          {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});

    const auto paths = platform::AppPaths::rootedAt(home.path());
    const fs::path socket = paths.supportFolder() / "mcp-approval.sock";
    const fs::path pidFile = paths.supportFolder() / "mcp-approval.pid";
    ASSERT_TRUE(testing::eventually([&] { return fs::exists(pidFile); }));
    struct stat info {};
    ASSERT_EQ(::stat(paths.supportFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(platform::readWholeFile(pidFile), std::to_string(app.process().pid()));

    const mcp::MCPApprovalClient client(paths);
    const std::string title = "Allow MCP tool \u201Cclick\u201D?";
    const auto ask = [&] {
        return std::async(std::launch::async, [&] {
            return client.requestApproval("click", "click(x, y)", {"x", "y"});
        });
    };
    testing::XTestKeys user;

    // Escape closes the alert: denied.
    auto first = ask();
    ASSERT_TRUE(testing::eventually([&] { return topmostActiveTitle() == title; }))
        << topmostActiveTitle();
    {
        // What the user sees, for a look.
        testing::QtTestApp<QGuiApplication> qt;
        QGuiApplication::primaryScreen()->grabWindow(0).save(QIVRA_TEST_OUTPUT
                                                             "/approval-dialog.png");
    }
    user.chord({XK_Escape});
    const auto denied = first.get();
    EXPECT_FALSE(denied.approved);
    EXPECT_EQ(denied.reason, "denied by user");

    // A click on "Allow Once": approved once.
    auto second = ask();
    testing::AtspiButtons screenReader;
    std::optional<testing::AtspiButtons::Point> allowOnce;
    ASSERT_TRUE(testing::eventually([&] {
        allowOnce = screenReader.centreOf(app.process().pid(), "Allow Once");
        return allowOnce && topmostActiveTitle() == title;
    }));
    user.click(allowOnce->x, allowOnce->y);
    const auto approved = second.get();
    EXPECT_TRUE(approved.approved);
    EXPECT_EQ(approved.reason, "approved once");
    EXPECT_EQ(approved.code, "OK");

    app.process().stop();
    EXPECT_EQ(WEXITSTATUS(app.process().status()), 0);
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(fs::exists(pidFile));
}

}  // namespace
}  // namespace qivra
