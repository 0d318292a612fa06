#include "mcp/tools/ShellSessionTool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "mcp/MCPChildProcesses.h"
#include "mcp/MCPPolicy.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/time/ThreadWorkers.h"
#include "tests/mcp/MCPServerRig.h"
#include "tests/mcp/tools/ToolResultText.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/TempFolder.h"

namespace qivra::mcp {
namespace {

class ShellSessionToolTest : public ::testing::Test {
protected:
    ShellSessionToolTest() { ::setenv("QIVRA_MCP_TOKEN", "secret-token", 1); }
    ~ShellSessionToolTest() override { ::unsetenv("QIVRA_MCP_TOKEN"); }

    ToolResult call(nlohmann::json arguments) { return tool.handle(arguments); }

    // Reads until `text` shows in the output from `cursor` (or 10 s pass).
    std::string readUntil(const std::string& session, const std::string& text,
                          std::int64_t cursor = 0) {
        return readUntil(tool, session, text, cursor);
    }
    static std::string readUntil(ShellSessionTool& from, const std::string& session,
                                 const std::string& text, std::int64_t cursor = 0) {
        std::string seen;
        for (int i = 0; i < 100 && seen.find(text) == std::string::npos; ++i) {
            const auto report = reportOf(from.handle({{"action", "read"},
                                                      {"session", session},
                                                      {"since_cursor", cursor},
                                                      {"timeout_s", 0.1}}));
            seen += report["output"].get<std::string>();
            cursor = report["cursor"];
        }
        return seen;
    }

    testing::TempFolder home;
    testing::ServerRig rig;
    const platform::PosixProcessRunner processes;
    MCPChildProcesses children;
    platform::ThreadWorkers sleeper;
    platform::SteadyClock clock;
    ShellSessionTool tool{{processes, children, rig.policy, home.path(), sleeper, clock}};
};

TEST_F(ShellSessionToolTest, StartsNamedShellsTypesIntoThemAndReadsTheirOutput) {
    EXPECT_EQ(reportOf(call({}))["count"], 0);  // no action lists
    const auto started = call({{"action", "start"}, {"cwd", "~"}, {"command", "pwd -P"}});
    ASSERT_FALSE(started.contains("isError")) << textOf(started);
    const auto first = reportOf(started);
    EXPECT_EQ(first["session"], "shell-1");
    EXPECT_TRUE(children.contains(first["pid"].get<pid_t>()));
    EXPECT_NE(readUntil("shell-1", std::filesystem::canonical(home.path()).string())
                  .find(std::filesystem::canonical(home.path()).string()),
              std::string::npos);
    EXPECT_EQ(reportOf(call({{"action", "start"}, {"session", "a b"}}))["session"], "shell-2");

    const std::string input = "echo \"T=$TERM K=$(env | grep -c QIVRA_MCP)\"";
    const auto sent =
        reportOf(call({{"action", "send"}, {"session", "shell-2"}, {"input", input}}));
    EXPECT_EQ(sent["sent_bytes"], input.size());  // the newline not counted
    const auto out = readUntil("shell-2", "T=dumb", 0);
    EXPECT_NE(out.find("T=dumb K=0"), std::string::npos) << out;

    // Two sessions and no name: the not-found text lists both.
    EXPECT_EQ(textOf(call({{"action", "send"}, {"input", "x"}})),
              "Error [INVALID_ARGS]: Session not found or exited. Known sessions: [shell-1, "
              "shell-2]. Pass 'session' explicitly (required when 0 or 2+ sessions exist), or "
              "start one with action='start'.");
    EXPECT_EQ(textOf(call({{"action", "start"}, {"session", "shell-1"}})).substr(0, 45),
              "Error [INVALID_ARGS]: Session 'shell-1' alrea");
    EXPECT_EQ(textOf(call({{"action", "start"}, {"shell", "/usr/bin/env"}})),
              "Error [INVALID_ARGS]: shell must be an absolute path to an installed interpreter "
              "listed in /etc/shells (e.g. /bin/bash, /bin/sh, /bin/zsh); got '/usr/bin/env'");
    EXPECT_EQ(textOf(call({{"action", "jump"}})),
              "Error [INVALID_ARGS]: action must be one of: start, send, read, kill, list");
    EXPECT_EQ(reportOf(call({{"action", "list"}}))["count"], 2);
}

// Without a shell argument a session runs the user's login shell: the
// passwd entry's, then SHELL, then /bin/sh, each only when it is allowed and
// installed. The system here has no zsh.
TEST_F(ShellSessionToolTest, WithoutAShellItStartsTheUsersLoginShell) {
    const auto withoutZsh = [](const std::string& path) {
        return path != "/bin/zsh" && ::access(path.c_str(), X_OK) == 0;
    };
    MCPPolicy policy(
        {rig.paths, rig.steady, rig.scripted, {}, rig.root.path() / "no-shells", {}, withoutZsh});
    const struct {
        std::optional<std::string> account;
        std::string variable;
        const char* runs;
    } cases[] = {
        {"/bin/zsh", "/bin/zsh", "/bin/sh"},    {"/bin/zsh", "/bin/bash", "/bin/bash"},
        {"/bin/bash", "/bin/zsh", "/bin/bash"}, {"/usr/bin/env", "", "/bin/sh"},
        {std::nullopt, "", "/bin/sh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account.value_or("no entry") + " " + c.variable);
        ShellSessionTool login({processes, children, policy, home.path(), sleeper, clock, c.account,
                                testing::fakeEnvironment({{"SHELL", c.variable}})});
        const auto started = login.handle({{"action", "start"}, {"command", "echo \"ran:$0.\""}});
        ASSERT_FALSE(started.contains("isError")) << textOf(started);
        const std::string expected = std::string("ran:") + c.runs + ".";
        EXPECT_NE(readUntil(login, "shell-1", expected).find(expected), std::string::npos);
    }
}

TEST_F(ShellSessionToolTest, AtMostEightRunAndKillLeavesNoProcessOfTheSession) {
    std::vector<pid_t> pids;
    for (int i = 0; i < 8; ++i)
        pids.push_back(reportOf(call({{"action", "start"}, {"shell", "/bin/sh"}}))["pid"]);
    EXPECT_EQ(textOf(call({{"action", "start"}, {"shell", "/bin/sh"}})),
              "Error [TOOL_FAILED]: Too many live sessions (max 8). Kill one first "
              "(action='kill').");
    call({{"action", "send"}, {"session", "shell-1"}, {"input", "sleep 1000 & echo started"}});
    readUntil("shell-1", "started");
    EXPECT_TRUE(platform::sessionHasProcesses(pids[0]));
    // Both ends finish with SIGKILL (the interactive shell ignores SIGTERM),
    // which the kernel carries out a moment after the call returns.
    const auto endsSoon = [](pid_t session) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (platform::sessionHasProcesses(session) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !platform::sessionHasProcesses(session);
    };
    EXPECT_EQ(reportOf(call({{"action", "kill"}, {"session", "shell-1"}}))["killed"], true);
    EXPECT_TRUE(endsSoon(pids[0]));
    call({{"action", "kill"}, {"session", "shell-2"}, {"signal", "kill"}});
    EXPECT_TRUE(endsSoon(pids[1]));
    EXPECT_EQ(reportOf(call({{"action", "start"}, {"shell", "/bin/sh"}}))["session"], "shell-1");
}

TEST_F(ShellSessionToolTest, OutputBeyondTheRingIsReportedAsDroppedWithoutGaps) {
    call({{"action", "start"},
          {"session", "big"},
          {"shell", "/bin/sh"},
          {"command", "head -c 600000 /dev/zero | tr '\\0' a; echo; echo DONE"}});
    readUntil("big", "DONE", 500000);
    const auto first = reportOf(call({{"action", "read"}, {"session", "big"}}));
    ASSERT_TRUE(first.contains("dropped_bytes"));
    EXPECT_GT(first["dropped_bytes"].get<std::int64_t>(), 0);
    EXPECT_EQ(first["more"], true);
    EXPECT_EQ(first["output"].get<std::string>().size(), ShellSessionTool::readBytes);
    const auto next =
        reportOf(call({{"action", "read"}, {"session", "big"}, {"since_cursor", first["cursor"]}}));
    EXPECT_FALSE(next.contains("dropped_bytes"));
    EXPECT_EQ(next["cursor"].get<std::int64_t>(),
              first["cursor"].get<std::int64_t>() +
                  static_cast<std::int64_t>(next["output"].get<std::string>().size()));
    const auto beyond =
        reportOf(call({{"action", "read"}, {"session", "big"}, {"since_cursor", 10'000'000}}));
    EXPECT_EQ(beyond["output"], "");
    EXPECT_EQ(beyond["cursor"], 10'000'000);
}

TEST_F(ShellSessionToolTest, AnExitedSessionIsReadOnceThenReaped) {
    call({{"action", "start"}, {"shell", "/bin/sh"}, {"command", "echo bye; exit 4"}});
    nlohmann::json report;
    std::string output;
    for (int i = 0; i < 100; ++i) {
        report = reportOf(
            call({{"action", "read"},
                  {"since_cursor", report.is_object() ? report["cursor"].get<std::int64_t>() : 0},
                  {"timeout_s", 0.1}}));
        output += report["output"].get<std::string>();
        if (report["running"] == false) break;
    }
    EXPECT_EQ(report["running"], false);
    EXPECT_EQ(report["exit_code"], 4);
    EXPECT_NE(output.find("bye\r\n"), std::string::npos) << output;
    EXPECT_EQ(textOf(call({{"action", "read"}})).substr(0, 58),
              "Error [INVALID_ARGS]: Session not found or exited. Known s");
}

}  // namespace
}  // namespace qivra::mcp
