// The keyboard and application tools of the server program on a desktop:
// openbox on the session's X server, the test text field, and applications
// started from desktop entries of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "mcp/MCPClientToken.h"
#include "platform/files/AtomicFile.h"
#include "platform/process/ProcessInfo.h"
#include "tests/mcp/MCPServerHome.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Openbox.h"
#include "tests/support/TempFolder.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

const std::string token = "actuation-token-0123456789";

// Polls `done` until it holds or `seconds` pass; whether it held.
bool waitFor(const std::function<bool()>& done, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ActuationDesktopTest : public ::testing::Test {
protected:
    ActuationDesktopTest() {
        // The support folder follows XDG_DATA_HOME, which the server gets.
        // The support folder follows XDG_DATA_HOME, which the server gets.
        testing::admitClientToEveryTool(home.path() / "data/QivraPro", token);
        std::filesystem::create_directories(entries());
        std::ofstream(entries() / "org.example.Field.desktop")
            << "[Desktop Entry]\nType=Application\nName=Field\nExec=" << QIVRA_TEST_TEXTFIELD
            << " \"" << field().string() << "\"\n";
    }
    ~ActuationDesktopTest() override {
        for (const pid_t pid : launched)
            if (platform::processState(pid)) ::kill(pid, SIGKILL);
    }

    std::filesystem::path entries() const { return home.path() / "data/applications"; }
    std::filesystem::path field() const { return home.path() / "field.txt"; }

    std::unique_ptr<testing::ChildProgram> startServer() const {
        std::vector<std::string> environment = {"HOME=" + home.path().string(),
                                                "PATH=/usr/bin:/bin",
                                                "TZ=UTC",
                                                "QIVRA_MCP_TOKEN=" + token,
                                                "XDG_DATA_HOME=" + (home.path() / "data").string(),
                                                "XDG_DATA_DIRS=" + (home.path() / "none").string()};
        for (const char* name : {"DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        return std::make_unique<testing::ChildProgram>(QIVRA_MCP_PROGRAM,
                                                       std::vector<std::string>{}, environment);
    }

    // The answer to one call: its text, with "isError" noted.
    static std::string call(testing::ChildProgram& server, const std::string& tool,
                            const json& arguments = json::object()) {
        static int id = 0;
        server.send(json{{"jsonrpc", "2.0"},
                         {"id", ++id},
                         {"method", "tools/call"},
                         {"params", {{"name", tool}, {"arguments", arguments}}}}
                        .dump() +
                    "\n");
        const auto line = server.readLine();
        if (line.empty()) return "(no answer)";
        const auto text = json::parse(line, nullptr, false)["result"]["content"][0]["text"];
        return text.is_string() ? text.get<std::string>() : line;
    }

    const testing::Openbox openbox;
    testing::TempFolder home;
    std::vector<pid_t> launched;
};

TEST_F(ActuationDesktopTest, LaunchesListsAndEndsAnApplicationThatOutlivesTheServer) {
    ASSERT_TRUE(openbox.ready());
    std::ofstream(entries() / "org.example.Keeper.desktop")
        << "[Desktop Entry]\nType=Application\nName=Keeper\nExec=/bin/sleep 100\n";
    auto server = startServer();
    const auto answer =
        call(*server, "launch_app", {{"path", "~/data/applications/org.example.Field.desktop"}});
    const auto report = json::parse(answer, nullptr, false);
    ASSERT_TRUE(report.is_object()) << answer;
    const pid_t pid = report["pid"].get<pid_t>();
    launched.push_back(pid);
    EXPECT_EQ(report["path"], (entries() / "org.example.Field.desktop").string());
    // Its window is up: the field writes its file once it has the focus.
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(field()); }));

    const auto rows = json::parse(call(*server, "list_app_instances", {{"name", "field"}}));
    ASSERT_EQ(rows["count"], 1) << rows.dump();
    EXPECT_EQ(rows["instances"][0]["pid"], pid);
    EXPECT_TRUE(rows["instances"][0]["process_state"] == "sleeping" ||
                rows["instances"][0]["process_state"] == "running")
        << rows.dump();

    // A process the test started is no application: refused, and untouched.
    testing::ChildProcess sleeper({"sleep", "100"});
    EXPECT_EQ(call(*server, "kill_app", {{"pid", sleeper.pid()}}),
              "Error [TARGET_NOT_ALLOWED]: Refusing to signal pid " +
                  std::to_string(sleeper.pid()) +
                  ": not a running GUI application and not launched by this server's launch_app");
    EXPECT_TRUE(sleeper.running());

    const auto keeper = json::parse(
        call(*server, "launch_app",
             {{"path", (entries() / "org.example.Keeper.desktop").string()}, {"wait", false}}));
    const pid_t survivor = keeper["pid"].get<pid_t>();
    launched.push_back(survivor);

    const std::string name = rows["instances"][0]["name"];
    EXPECT_EQ(json::parse(call(*server, "kill_app", {{"name", name}})),
              (json{{"killed_pids", {pid}}, {"signal", "TERM"}}));
    EXPECT_TRUE(waitFor([&] { return !platform::processState(pid).has_value(); }));
    server.reset();
    EXPECT_TRUE(platform::processState(survivor).has_value());
}

TEST_F(ActuationDesktopTest, PressesKeyCombinationsInTheFocusedField) {
    ASSERT_TRUE(openbox.ready());
    testing::ChildProcess app({QIVRA_TEST_TEXTFIELD, field().string(), "hello"});
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(field()); }));
    auto server = startServer();
    EXPECT_EQ(call(*server, "press_key", {{"key", "end"}}), "Pressed: end");
    EXPECT_EQ(call(*server, "press_key", {{"key", "A"}, {"modifiers", {"cmd"}}}), "Pressed: cmd+A");
    EXPECT_EQ(call(*server, "press_key", {{"key", "backspace"}}), "Pressed: backspace");
    // The first line is a time stamp, the rest the field's text.
    EXPECT_TRUE(waitFor([&] {
        const auto text = fileText(field());
        const auto end = text.find('\n');
        return end != std::string::npos && text.substr(end + 1).empty();
    })) << fileText(field());
}

TEST_F(ActuationDesktopTest, ALaunchedProgramStartsWithNothingOfTheServers) {
    auto server = startServer();
    const auto report = json::parse(
        call(*server, "launch_app", {{"path", "/bin/sleep"}, {"args", {"100"}}, {"wait", false}}),
        nullptr, false);
    ASSERT_TRUE(report.is_object());
    const pid_t pid = report["pid"].get<pid_t>();
    launched.push_back(pid);
    const auto proc = std::filesystem::path("/proc") / std::to_string(pid);
    ASSERT_TRUE(waitFor([&] {
        std::error_code error;
        return std::filesystem::read_symlink(proc / "exe", error).filename() == "sleep";
    }));
    std::vector<std::string> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator(proc / "fd"))
        descriptors.push_back(entry.path().filename().string() + " " +
                              std::filesystem::read_symlink(entry.path()).string());
    std::sort(descriptors.begin(), descriptors.end());
    EXPECT_EQ(descriptors, (std::vector<std::string>{"0 /dev/null", "1 /dev/null", "2 /dev/null"}));
    const auto status = fileText(proc / "status");
    EXPECT_NE(status.find("SigBlk:\t0000000000000000\n"), std::string::npos) << status;
    // No standard signal ignored (the C library's own, 32 and 33, are not ours to reset).
    const auto ignored = status.find("SigIgn:\t");
    ASSERT_NE(ignored, std::string::npos);
    EXPECT_EQ(std::stoull(status.substr(ignored + 8, 16), nullptr, 16) & 0x7fffffffULL, 0u)
        << status;

    EXPECT_EQ(call(*server, "kill_app", {{"pid", pid}, {"signal", "kill"}}),
              "Sent KILL to pid " + std::to_string(pid));
    EXPECT_TRUE(waitFor([&] { return !platform::processState(pid).has_value(); }));
}

}  // namespace
}  // namespace qivra::mcp
