#include "mcp/tools/ShellTool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "mcp/MCPChildProcesses.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/mcp/tools/ToolResultText.h"
#include "tests/support/TempFolder.h"

namespace qivra::mcp {
namespace {

using Clock = std::chrono::steady_clock;

class ShellToolTest : public ::testing::TestWithParam<const char*> {
protected:
    ShellToolTest() { ::setenv("QIVRA_MCP_TOKEN", "secret-token", 1); }
    ~ShellToolTest() override { ::unsetenv("QIVRA_MCP_TOKEN"); }

    ToolResult run(nlohmann::json arguments) { return tool.runShell(arguments); }

    testing::TempFolder home;
    const platform::PosixProcessRunner processes;
    MCPChildProcesses children;
    std::vector<std::string> log;
    ShellTool tool{{processes, children, home.path(),
                    [this](std::string_view l) { log.emplace_back(l); }, GetParam()}};
};

TEST_P(ShellToolTest, AnswersOutputAndExitStatusOfCommands) {
    struct Case {
        const char* command;
        const char* out;
        const char* err;
        int exitCode;
    } cases[] = {
        {"echo hi", "hi\n", "", 0},
        {"exit 3", "", "", 3},
        {"echo out; echo err >&2; exit 1", "out\n", "err\n", 1},
        {"printf '\\377\\376'; echo fine >&2", "", "fine\n", 0},  // not UTF-8: empty
        {"kill -9 $$", "", "", 9},                                // the signal's number
    };
    for (const auto& c : cases) {
        const auto result = run({{"command", c.command}});
        ASSERT_FALSE(result.contains("isError")) << c.command << textOf(result);
        const auto report = reportOf(result);
        EXPECT_EQ(report["stdout"], c.out) << c.command;
        EXPECT_EQ(report["stderr"], c.err) << c.command;
        EXPECT_EQ(report["exit_code"], c.exitCode) << c.command;
    }
}

TEST_P(ShellToolTest, ChildrenLackTheTokenReadNoInputAndStartAtHome) {
    const auto env = reportOf(run({{"command", "env"}}))["stdout"].get<std::string>();
    EXPECT_EQ(env.find("QIVRA_MCP_TOKEN"), std::string::npos);
    EXPECT_NE(env.find("PATH="), std::string::npos);
    // cat sees the end of input at once rather than the server's requests.
    const auto started = Clock::now();
    EXPECT_EQ(reportOf(run({{"command", "cat"}, {"timeout", 5}}))["exit_code"], 0);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(reportOf(run({{"command", "pwd -P"}}))["stdout"],
              std::filesystem::canonical(home.path()).string() + "\n");
    EXPECT_EQ(reportOf(run({{"command", "pwd"}, {"working_directory", "/"}}))["stdout"], "/\n");
}

TEST_P(ShellToolTest, LargeOutputDoesNotStallAndRunawayOutputIsCapped) {
    const auto report =
        reportOf(run({{"command", "head -c 300000 /dev/zero | tr '\\0' a"}, {"timeout", 10}}));
    EXPECT_EQ(report["stdout"].get<std::string>().size(), 300000u);

    const auto runaway = run({{"command", "yes"}, {"timeout", 30}});
    EXPECT_EQ(textOf(runaway), "Error [TOOL_FAILED]: Command output exceeded 16 MiB: yes");
}

TEST_P(ShellToolTest, TimeOutsEndTheWholeGroup) {
    auto started = Clock::now();
    EXPECT_EQ(textOf(run({{"command", "sleep 5"}, {"timeout", 2.9}})),
              "Error [TOOL_FAILED]: Command timed out after 2s: sleep 5");
    const auto waited = Clock::now() - started;
    EXPECT_GE(waited, std::chrono::seconds(2));
    EXPECT_LT(waited, std::chrono::milliseconds(2900));

    started = Clock::now();
    EXPECT_EQ(textOf(run({{"command", "sleep 5"}, {"timeout", 0}})),
              "Error [TOOL_FAILED]: Command timed out after 0s: sleep 5");
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));

    const auto marker = home / "group";
    const std::string command =
        "echo $$ > '" + marker.string() + "'; trap '' TERM; sleep 30 & sleep 30";
    EXPECT_EQ(textOf(run({{"command", command}, {"timeout", 1}})),
              "Error [TOOL_FAILED]: Command timed out after 1s: " + command);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const pid_t group = std::stoi(platform::readWholeFile(marker).value_or("0"));
    ASSERT_GT(group, 1);
    EXPECT_FALSE(platform::groupHasProcesses(group));
    EXPECT_FALSE(children.contains(group));
}

TEST_P(ShellToolTest, MissingCommandAndUnstartableFolder) {
    EXPECT_EQ(textOf(run({{"command", 3}})), "Error [TOOL_FAILED]: Required parameter: command");
    const auto result = run({{"command", "true"}, {"working_directory", "/no/such/folder"}});
    EXPECT_TRUE(textOf(result).starts_with("Error [TOOL_FAILED]: Failed to start process: "))
        << textOf(result);
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellToolTest, ::testing::Values("/bin/zsh", "/bin/sh"));

TEST(ShellToolFallback, WithoutZshRunsShAndSaysSoOnce) {
    testing::TempFolder home;
    const platform::PosixProcessRunner processes;
    MCPChildProcesses children;
    std::vector<std::string> log;
    ShellTool tool({processes, children, home.path(),
                    [&](std::string_view l) { log.emplace_back(l); }, "/no/such/zsh"});
    EXPECT_EQ(reportOf(tool.runShell({{"command", "echo $0"}}))["stdout"], "/bin/sh\n");
    tool.runShell({{"command", "true"}});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("/bin/sh"), std::string::npos);
}

TEST(ShellToolOpenURL, HandsHttpAddressesToTheOpenerAndRefusesOthers) {
    testing::TempFolder home;
    const platform::PosixProcessRunner processes;
    MCPChildProcesses children;
    const auto record = home / "opened";
    const auto opener = home / "xdg-open";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record.string() << "'\n";
    }
    ::chmod(opener.c_str(), 0700);
    ShellTool tool({processes, children, home.path(), {}, "/bin/zsh", opener.string()});

    EXPECT_EQ(textOf(tool.openURL({{"url", "HTTPS://Example.com/a"}})),
              "Opened URL: HTTPS://Example.com/a");
    // The opener runs on its own: the record exists from the moment its
    // shell opens it, so wait for the whole line, not for the file.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!platform::readWholeFile(record).value_or("").ends_with('\n') && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(platform::readWholeFile(record).value_or(""), "HTTPS://Example.com/a\n");

    for (const char* refused : {"mailto:x", "file:///etc/passwd", "example.com", "-x:y"})
        EXPECT_EQ(textOf(tool.openURL({{"url", refused}})),
                  "Error [TOOL_FAILED]: Only http and https URLs are allowed by default")
            << refused;
    for (const nlohmann::json& bad :
         {nlohmann::json(""), nlohmann::json(7), nlohmann::json("http://a b")})
        EXPECT_EQ(textOf(tool.openURL({{"url", bad}})),
                  "Error [TOOL_FAILED]: Required parameter: url (valid URL string)");
}

}  // namespace
}  // namespace qivra::mcp
