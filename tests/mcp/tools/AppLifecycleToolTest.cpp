#include "mcp/tools/AppLifecycleTool.h"

#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <memory>

#include "platform/process/ProcessInfo.h"
#include "platform/sim/SimApplicationLauncher.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/mcp/tools/ToolOnWorker.h"
#include "tests/mcp/tools/ToolResultText.h"
#include "tests/support/ChildProcess.h"

namespace qivra::mcp {
namespace {

using platform::ActivationPolicy;
using platform::RunningApplication;
using testing::ChildProcess;

// Real processes stand for the applications, so signals and /proc are real;
// the simulated workspace lists them.
class AppLifecycleToolTest : public ::testing::Test {
protected:
    AppLifecycleToolTest() {
        workspace.install({"org.example.Alpha", "Alpha", "/apps/org.example.Alpha.desktop"});
    }

    // Every launch starts a real child that sleeps, unless a test blocks it.
    std::optional<std::int32_t> startChild() {
        if (blockLaunches) {
            loop.sleepFor(platform::seconds(200));
            return std::nullopt;
        }
        children.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{"sleep", "100"}));
        return children.back()->pid();
    }

    ToolResult call(ToolResult (AppLifecycleTool::*operation)(const ToolArguments&),
                    const ToolArguments& arguments) {
        return callOnWorker(loop, [&] { return (tool.*operation)(arguments); });
    }
    ToolResult kill(const ToolArguments& arguments) {
        return call(&AppLifecycleTool::killApp, arguments);
    }
    // A sleeping child the workspace lists as the application `name`.
    ChildProcess& listed(const std::string& name, const std::string& id,
                         ActivationPolicy policy = ActivationPolicy::Regular) {
        children.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{"sleep", "100"}));
        RunningApplication application{id, name, "/apps/" + id + ".desktop",
                                       children.back()->pid()};
        application.activationPolicy = policy;
        workspace.launch(application);
        return *children.back();
    }
    // The signal that ended `child`, waiting for it.
    static int endingSignal(ChildProcess& child) {
        const int status = child.wait();
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    platform::VirtualTimeLoop loop;
    platform::SimWorkspace workspace;
    std::vector<std::unique_ptr<ChildProcess>> children;
    bool blockLaunches = false;
    platform::SimApplicationLauncher launcher{workspace, [this] { return startChild(); }};
    AppLifecycleTool tool{{workspace, launcher, loop, loop, "/home/tester"}};
};

TEST_F(AppLifecycleToolTest, LaunchesThroughTheWorkspaceAndSignalsWhatItLaunched) {
    const auto launched =
        reportOf(call(&AppLifecycleTool::launchApp, {{"path", "/apps/org.example.Alpha.desktop"},
                                                     {"bundle_id", "org.other"},
                                                     {"args", {"--new", "x y"}},
                                                     {"activate", false}}));
    ASSERT_EQ(children.size(), 1u);
    const int pid = children[0]->pid();
    EXPECT_EQ(launched, (nlohmann::json{{"name", "Alpha"},
                                        {"pid", pid},
                                        {"bundle_id", "org.example.Alpha"},
                                        {"path", "/apps/org.example.Alpha.desktop"}}));
    EXPECT_EQ(launcher.launches().back(),
              "/apps/org.example.Alpha.desktop args --new x y inactive");
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);

    // No longer listed by the workspace, still ours to signal.
    workspace.quit(pid);
    EXPECT_EQ(textOf(kill({{"pid", pid}, {"signal", "int"}})),
              "Sent INT to pid " + std::to_string(pid));
    EXPECT_EQ(endingSignal(*children[0]), SIGTERM);

    // Once it has ended its number is nobody's: refused, not sent to
    // whoever has it now.
    EXPECT_EQ(textOf(kill({{"pid", pid}})),
              "Error [TARGET_NOT_ALLOWED]: Refusing to signal pid " + std::to_string(pid) +
                  ": not a running GUI application and not launched by this server's launch_app");
}

TEST_F(AppLifecycleToolTest, LaunchArgumentsAndTheirFailures) {
    struct Case {
        ToolArguments arguments;
        std::string text;  // for errors; else the launched path
    };
    workspace.install({"org.example.Beta", "Beta", "/home/tester/Beta.desktop"});
    const Case cases[] = {
        {{{"bundle_id", "org.example.Alpha"}, {"wait", false}}, "/apps/org.example.Alpha.desktop"},
        {{{"path", "~/Beta.desktop"}, {"args", {1, "x"}}}, "/home/tester/Beta.desktop"},
        {{{"bundle_id", "org.example.alpha"}},
         "Error [APP_NOT_FOUND]: No app found for bundle_id 'org.example.alpha'"},
        {{{"args", {"x"}}}, "Error [INVALID_ARGS]: Required: path or bundle_id"},
        {{{"path", "/apps/missing.desktop"}},
         "Error [TOOL_FAILED]: Launch failed: the application at '/apps/missing.desktop' could "
         "not be started"},
    };
    for (const auto& c : cases) {
        const auto result = call(&AppLifecycleTool::launchApp, c.arguments);
        if (c.text.starts_with("Error"))
            EXPECT_EQ(textOf(result), c.text) << c.arguments.dump();
        else
            EXPECT_EQ(reportOf(result)["path"], c.text) << c.arguments.dump();
    }
    EXPECT_EQ(launcher.launches()[1], "/home/tester/Beta.desktop");
    // Activated unless asked otherwise.
    EXPECT_EQ(workspace.frontmostApplication().value().pid, children.back()->pid());
}

TEST_F(AppLifecycleToolTest, ALaunchWithoutAnAnswerTimesOut) {
    blockLaunches = true;
    const std::pair<double, std::string> cases[] = {{0, "1.0"}, {2.5, "2.5"}, {500, "120.0"}};
    for (const auto& [timeout, text] : cases) {
        platform::Duration took{};
        const ToolArguments arguments = {{"path", "/apps/org.example.Alpha.desktop"},
                                         {"timeout_s", timeout}};
        EXPECT_EQ(textOf(callOnWorker(
                      loop, [&] { return tool.launchApp(arguments); }, &took)),
                  "Error [TIMEOUT]: Launch timed out after " + text + "s");
        EXPECT_EQ(took, platform::seconds(std::stod(text)));
    }
    loop.advanceBy(platform::seconds(200));  // the opens give up
}

TEST_F(AppLifecycleToolTest, RefusesProtectedAndUnknownTargets) {
    ChildProcess stranger({"sleep", "100"});
    const std::string notOurs =
        ": not a running GUI application and not launched by this server's launch_app";
    const std::pair<ToolArguments, std::string> cases[] = {
        {{{"pid", 0}}, "Refusing to signal pid 0: pid <= 1 is never a valid target"},
        {{{"pid", 1}}, "Refusing to signal pid 1: pid <= 1 is never a valid target"},
        {{{"pid", -5}}, "Refusing to signal pid -5: pid <= 1 is never a valid target"},
        {{{"pid", getpid()}},
         "Refusing to signal pid " + std::to_string(getpid()) + ": that is the MCP server itself"},
        {{{"pid", getppid()}},
         "Refusing to signal pid " + std::to_string(getppid()) +
             ": that is the MCP server's parent (the MCP client)"},
        {{{"pid", 2147483648LL}}, "Refusing to signal pid 2147483648" + notOurs},
        {{{"pid", stranger.pid()}},
         "Refusing to signal pid " + std::to_string(stranger.pid()) + notOurs},
    };
    for (const auto& [arguments, text] : cases)
        EXPECT_EQ(textOf(kill(arguments)), "Error [TARGET_NOT_ALLOWED]: " + text)
            << arguments.dump();
    EXPECT_TRUE(stranger.running());
    EXPECT_EQ(textOf(kill(ToolArguments::object())),
              "Error [INVALID_ARGS]: Required: pid, bundle_id, or name");
}

TEST_F(AppLifecycleToolTest, SignalsInstancesByNameAndBundleSkippingTheParent) {
    auto& first = listed("Editor", "org.example.Editor");
    workspace.launch(
        {"org.example.Editor", "Editor", "/apps/org.example.Editor.desktop", getppid()});
    auto& second = listed("EDITOR", "org.example.Editor2");
    const int firstPid = first.pid(), secondPid = second.pid();

    EXPECT_EQ(textOf(kill({{"bundle_id", "ORG.example.Editor"}})),
              "Error [APP_NOT_FOUND]: No running instance of 'ORG.example.Editor'");
    EXPECT_EQ(textOf(kill({{"name", "Edit"}})),
              "Error [APP_NOT_FOUND]: No running app named 'Edit'");
    EXPECT_EQ(
        reportOf(kill({{"name", "editor"}, {"signal", "kill"}})),
        (nlohmann::json{{"killed_pids", {firstPid, secondPid}},
                        {"signal", "KILL"},
                        {"skipped",
                         {{{"pid", getppid()},
                           {"reason", "that is the MCP server's parent (the MCP client)"}}}}}));
    EXPECT_EQ(endingSignal(first), SIGKILL);
    EXPECT_EQ(endingSignal(second), SIGKILL);

    auto& third = listed("Viewer", "org.example.Viewer");
    EXPECT_EQ(reportOf(kill({{"bundle_id", "org.example.Viewer"}, {"signal", "INT"}})),
              (nlohmann::json{{"killed_pids", {third.pid()}}, {"signal", "INT"}}));
    EXPECT_EQ(endingSignal(third), SIGTERM);
}

TEST_F(AppLifecycleToolTest, ListsInstancesWithTheirProcessState) {
    auto& stopped = listed("Sleeper", "org.example.Sleeper");
    ASSERT_EQ(::kill(stopped.pid(), SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(stopped.pid(), &status, WUNTRACED), stopped.pid());
    auto& traced = listed("Sleeper", "org.example.Sleeper");
    const bool tracing = ptrace(PTRACE_SEIZE, traced.pid(), nullptr, nullptr) == 0;
    auto& tray = listed("Tray", "org.example.sleeper.tray", ActivationPolicy::Accessory);

    const auto rows = reportOf(call(&AppLifecycleTool::listAppInstances, {{"name", "SLEEP"}}));
    ASSERT_EQ(rows["count"], 2);
    EXPECT_EQ(rows["instances"][0], (nlohmann::json{{"name", "Sleeper"},
                                                    {"pid", stopped.pid()},
                                                    {"bundle_id", "org.example.Sleeper"},
                                                    {"is_active", false},
                                                    {"is_hidden", false},
                                                    {"terminated", false},
                                                    {"process_state", "stopped"}}));
    if (tracing)
        EXPECT_EQ(rows["instances"][1]["process_state"], "traced");
    else
        ADD_FAILURE() << "cannot trace a child here: " << std::strerror(errno);

    // The accessory one only on request, found by its bundle identifier.
    const auto all = reportOf(call(&AppLifecycleTool::listAppInstances,
                                   {{"name", "sleeper.tray"}, {"include_accessory", true}}));
    ASSERT_EQ(all["count"], 1);
    EXPECT_EQ(all["instances"][0]["pid"], tray.pid());
    EXPECT_EQ(all["instances"][0]["activationPolicy"], "accessory");
    EXPECT_EQ(reportOf(call(&AppLifecycleTool::listAppInstances,
                            {{"bundle_id", "org.example.sleeper"}}))["count"],
              0);
    EXPECT_EQ(textOf(call(&AppLifecycleTool::listAppInstances, ToolArguments::object())),
              "Error [INVALID_ARGS]: Required: name or bundle_id");
    ::kill(stopped.pid(), SIGKILL);
    ::kill(traced.pid(), SIGKILL);
}

TEST(ProcessStateTest, ReadsTheKernelsWord) {
    EXPECT_EQ(platform::processState(getpid()), platform::ProcessState::running);
    EXPECT_EQ(platform::processState(0), std::nullopt);
    EXPECT_EQ(platform::processState(2147483647), std::nullopt);
    ChildProcess ended({"true"});  // not reaped until the test waits for it
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (platform::processState(ended.pid()) != platform::ProcessState::zombie &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(platform::processState(ended.pid()), platform::ProcessState::zombie);
}

}  // namespace
}  // namespace qivra::mcp
