#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <X11/keysym.h>
#include "mcp/MCPApprovalClient.h"
#include "platform/linux/SecretStoreFactory.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/Openbox.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

#include "tests/engine/remote/ApprovalPromptFixtures.h"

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

// A desktop with a keyring, a screen reader's bus and a window manager,
// and qivra-pro running on a fresh home.
class ApprovalDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.ready());
        ASSERT_TRUE(openbox.ready());
    }

    testing::TempFolder home;
    testing::GnomeKeyring keyring{home.path() / "keyring"};
    testing::AccessibilityBus bus;
    const testing::Openbox openbox;
    testing::QivraPro app{testing::inBuildTree(QIVRA_PRO),
                          home.path(),
                          {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"}};
    const platform::AppPaths paths = platform::AppPaths::rootedAt(home.path());
};

TEST_F(ApprovalDialogTest, TheRunningApplicationAsksTheUserOnTop) {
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
            return client.requestApproval({"click", "click(x, y)", {"x", "y"}});
        });
    };
    testing::XTestKeys user;

    // Whether the alert is in front and has the keyboard: the window manager
    // made it active and, inside it, Qt gave "Deny", the default button, the
    // focus. Only then does a key reach it rather than the window before it.
    testing::AtspiButtons screenReader;
    const auto alertHasTheKeyboard = [&] {
        return topmostActiveTitle() == title &&
               screenReader.hasState(app.process().pid(), "Deny", ATSPI_ROLE_PUSH_BUTTON,
                                     ATSPI_STATE_FOCUSED);
    };
    // The user's answer, or a failure rather than a test that waits for ever
    // when the answer never reached the alert.
    const auto answer = [](std::future<mcp::ApprovalOutcome>& asked) {
        EXPECT_EQ(asked.wait_for(std::chrono::seconds(60)), std::future_status::ready)
            << "the alert did not answer";
        return asked.get();
    };

    // Escape closes the alert: denied.
    auto first = ask();
    ASSERT_TRUE(testing::eventually(alertHasTheKeyboard)) << topmostActiveTitle();
    {
        // What the user sees, for a look.
        testing::QtTestApp<QGuiApplication> qt;
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(
            (testing::inBuildTree(QIVRA_TEST_OUTPUT) / "approval-dialog.png").string()));
    }
    user.chord({XK_Escape});
    const auto denied = answer(first);
    EXPECT_FALSE(denied.approved);
    EXPECT_EQ(denied.reason, "denied by user");

    // A click on "Allow Once": approved once.
    auto second = ask();
    ASSERT_TRUE(testing::eventually(alertHasTheKeyboard)) << topmostActiveTitle();
    // Where the button stays once the window manager has placed the alert.
    const auto allowOnce =
        screenReader.settledCentreOf(app.process().pid(), "Allow Once", ATSPI_ROLE_PUSH_BUTTON);
    ASSERT_TRUE(allowOnce);
    user.click(allowOnce->x, allowOnce->y);
    const auto approved = answer(second);
    EXPECT_TRUE(approved.approved);
    EXPECT_EQ(approved.reason, "approved once");
    EXPECT_EQ(approved.code, "OK");

    app.process().stop();
    EXPECT_EQ(WEXITSTATUS(app.process().status()), 0);
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(fs::exists(pidFile));
}

// A prompt takes no key in its first second, so keys already on their way
// (an agent's) cannot answer it: Escape pressed as it comes up does nothing,
// and once its buttons wake, a real Escape denies and a real click on
// "Allow Once" approves. Every line of a three-line command and every step
// of a twelve-step batch are on screen (approval-run-shell.png,
// approval-batch.png); a batch has no "Always Allow".
TEST_F(ApprovalDialogTest, APromptIgnoresKeysInItsFirstSecondAndShowsEverythingThatWillRun) {
    ASSERT_TRUE(testing::eventually(
        [&] { return fs::exists(paths.supportFolder() / "mcp-approval.pid"); }));
    const mcp::MCPApprovalClient client(paths);
    const pid_t pid = app.process().pid();
    testing::XTestKeys user;
    testing::AtspiButtons screenReader;
    const auto hasTheKeyboard = [&](const std::string& title) {
        return topmostActiveTitle() == title &&
               screenReader.hasState(pid, "Deny", ATSPI_ROLE_PUSH_BUTTON, ATSPI_STATE_FOCUSED);
    };
    const auto answered = [](std::future<mcp::ApprovalOutcome>& asked) {
        return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    const auto screenshot = [](const char* name) {
        testing::QtTestApp<QGuiApplication> qt;
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString((testing::inBuildTree(QIVRA_TEST_OUTPUT) / name).string()));
    };

    const std::string shellTitle = "Allow MCP tool \u201Crun_shell\u201D?";
    auto shell = std::async(std::launch::async,
                            [&] { return client.requestApproval(testing::runShellRequest()); });
    ASSERT_TRUE(testing::eventually([&] { return topmostActiveTitle() == shellTitle; }))
        << topmostActiveTitle();
    user.chord({XK_Escape});  // the moment it is in front
    ASSERT_TRUE(testing::eventually([&] { return hasTheKeyboard(shellTitle); }));
    EXPECT_FALSE(answered(shell)) << "a key in the prompt's first second answered it";
    for (const auto& line : testing::commandLines())
        EXPECT_FALSE(screenReader.elementsHolding(pid, line.substr(0, 40)).empty()) << line;
    screenshot("approval-run-shell.png");
    user.chord({XK_Escape});
    ASSERT_EQ(shell.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(shell.get().reason, "denied by user");

    const std::string batchTitle = "Allow MCP tool \u201Cperform_actions\u201D?";
    auto batch = std::async(std::launch::async,
                            [&] { return client.requestApproval(testing::twelveStepBatch()); });
    ASSERT_TRUE(testing::eventually([&] { return hasTheKeyboard(batchTitle); }))
        << topmostActiveTitle();
    EXPECT_FALSE(screenReader.centreOf(pid, "Always Allow", ATSPI_ROLE_PUSH_BUTTON));
    for (const char* step :
         {"Step 1 of 12: click", "Step 11 of 12: type_text", "Step 12 of 12: sleep"})
        EXPECT_FALSE(screenReader.elementsHolding(pid, step).empty()) << step;
    screenshot("approval-batch.png");
    const auto allowOnce = screenReader.settledCentreOf(pid, "Allow Once", ATSPI_ROLE_PUSH_BUTTON);
    ASSERT_TRUE(allowOnce);
    user.click(allowOnce->x, allowOnce->y);
    ASSERT_EQ(batch.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const auto approved = batch.get();
    EXPECT_TRUE(approved.approved);
    EXPECT_EQ(approved.reason, "approved once");
}

// An MCP client that asks for a tool at level "ask" and is killed while
// the prompt is open: the prompt names the client as it introduced itself
// and shows the call's arguments, then closes, and the audit log says
// denied.
TEST_F(ApprovalDialogTest, APromptWhoseClientIsKilledClosesAsDenied) {
    ASSERT_TRUE(testing::eventually([&] {
        return fs::exists(paths.supportFolder() / "mcp-approval.pid") &&
               fs::exists(paths.supportFolder() / "mcp-token.sha256");
    }));
    const auto token = platform::makeSecretStore(platform::Backend::Linux)
                           ->read("com.halvane.qivrapro", "mcp-client-token");
    ASSERT_TRUE(token.ok()) << token.message;

    // The server reads the client's requests from this pipe; the client's
    // death is the pipe's end.
    const std::string server = "env XDG_DATA_HOME='" + (home.path() / "data").string() +
                               "' XDG_STATE_HOME='" + (home.path() / "state").string() +
                               "' XDG_CONFIG_HOME='" + (home.path() / "config").string() +
                               "' QIVRA_PLATFORM= QIVRA_MCP_TOKEN='" + token.secret + "' '" +
                               testing::inBuildTree(QIVRA_PRO_MCP).string() + "' >/dev/null 2>&1";
    FILE* client = ::popen(server.c_str(), "w");
    ASSERT_NE(client, nullptr);
    const std::string longText =
        "Dear team, the quarterly figures are attached; please review them before the meeting "
        "on Thursday, and send any corrections to the finance channel so that the final report "
        "can go out on time. This sentence only makes the value long enough to be cut.";
    const nlohmann::json initialize = {
        {"jsonrpc", "2.0"},
        {"id", 1},
        {"method", "initialize"},
        {"params",
         {{"protocolVersion", "2024-11-05"},
          {"capabilities", nlohmann::json::object()},
          {"clientInfo", {{"name", "Claude Desktop\nwith a second line"}, {"version", "1"}}}}}};
    const nlohmann::json call = {
        {"jsonrpc", "2.0"},
        {"id", 2},
        {"method", "tools/call"},
        {"params",
         {{"name", "type_text"},
          {"arguments", {{"text", longText}, {"api_token", "tok-0123456789abcdef"}}}}}};
    std::fputs((initialize.dump() + "\n" + call.dump() + "\n").c_str(), client);
    std::fflush(client);

    const std::string title = "Allow MCP tool \u201Ctype_text\u201D?";
    ASSERT_TRUE(testing::eventually([&] { return topmostActiveTitle() == title; }))
        << topmostActiveTitle();
    {
        testing::QtTestApp<QGuiApplication> qt;
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(
            (testing::inBuildTree(QIVRA_TEST_OUTPUT) / "approval-long-argument.png").string()));
    }

    // The client dies: its server ends, and with it the prompt, long
    // before the call's two minutes.
    const auto killed = std::chrono::steady_clock::now();
    ::pclose(client);
    EXPECT_TRUE(testing::eventually(
        [&] { return output("xdotool search --name 'Allow MCP tool' 2>/dev/null").empty(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(120));
    std::istringstream audit(
        platform::readWholeFile(paths.supportFolder() / "mcp-audit.jsonl").value_or(""));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(audit, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value("tool", ""), "type_text");
    EXPECT_EQ(lines[0].value("decision", ""), "denied");
    EXPECT_EQ(lines[0].value("code", ""), "APPROVAL_WITHDRAWN");
    EXPECT_EQ(lines[0].value("agent", ""), "Claude Desktop\nwith a second line");
}

}  // namespace
}  // namespace qivra
