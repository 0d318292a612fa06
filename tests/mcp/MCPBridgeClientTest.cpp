// The server's side of the shortcut bridge: exchanges with the
// application's service (a fake engine behind it), the wait for started
// runs, the live tool list and the replies it refuses.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <thread>

#include "engine/protocol/BridgeToolDefinitions.h"
#include "engine/remote/MCPBridge.h"
#include "mcp/MCPBridgeClient.h"
#include "mcp/MCPJsonRpc.h"
#include "mcp/MCPToolExecutor.h"
#include "tests/engine/remote/RemoteTestSupport.h"
#include "tests/mcp/MCPServerRig.h"
#include "tests/support/ApprovalServicesHost.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::ApprovalServicesHost;
using testing::ServerRig;

// Sleeps that move a manual clock.
struct ClockSleeper final : platform::Sleeper {
    explicit ClockSleeper(testing::ManualMonotonicClock& clock) : clock(clock) {}
    bool sleepFor(platform::Duration duration, std::stop_token) override {
        ++sleeps;
        clock.time += duration;
        return true;
    }
    testing::ManualMonotonicClock& clock;
    int sleeps = 0;
};

std::string errorText(const MCPBridgeClient::Outcome& outcome) {
    const auto* error = std::get_if<MCPBridgeClient::CallError>(&outcome);
    return error == nullptr ? "" : "[" + error->code + "] " + error->message;
}

// Definitions without their descriptions, and the descriptions by place.
json withoutDescriptions(json value, const std::string& path,
                         std::map<std::string, std::string>& descriptions) {
    if (value.is_object()) {
        if (const auto text = value.find("description"); text != value.end()) {
            descriptions[path] = *text;
            value.erase("description");
        }
        for (auto& [key, member] : value.items())
            member = withoutDescriptions(member, path + "/" + key, descriptions);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string place =
                value[i].is_object() ? value[i].value("name", "") : std::to_string(i);
            value[i] = withoutDescriptions(value[i], path + "/" + place, descriptions);
        }
    }
    return value;
}

TEST(BridgeToolDefinitions, BothCopiesDeclareTheSameTools) {
    std::map<std::string, std::string> application, builtIn;
    const json applicationShape =
        withoutDescriptions(remote::MCPBridge::toolDefinitions(), "", application);
    const json builtInShape = withoutDescriptions(builtInBridgeToolDefinitions(), "", builtIn);
    EXPECT_EQ(applicationShape, builtInShape);
    ASSERT_EQ(applicationShape.size(), 17u);
    std::vector<std::string> differing;
    for (const auto& [place, text] : builtIn)
        if (application.at(place) != text) differing.push_back(place);
    EXPECT_EQ(differing, (std::vector<std::string>{
                             "/qivra_create_shortcut", "/qivra_run_shortcut",
                             "/qivra_run_shortcut/inputSchema/properties/waitForCompletion",
                             "/qivra_run_shortcut/inputSchema/properties/waitTimeoutSeconds",
                             "/qivra_update_shortcut_note"}));
    // Only the application describes the note's eleven properties.
    EXPECT_EQ(application.size() - builtIn.size(), 22u);
}

TEST(MCPBridgeClient, WithoutTheApplicationCallsFailAndTheListIsBuiltIn) {
    ServerRig rig;
    const MCPBridgeClient client(rig.paths, rig.sleeper, rig.steady);
    rig.bridgeClient = &client;
    EXPECT_EQ(ServerRig::textOf(rig.call("qivra_list_shortcuts")),
              "Error [QIVRA_APP_NOT_RUNNING]: 'qivra_list_shortcuts' failed: Qivra Pro is not "
              "running (no shortcut bridge socket)");
    // Whether a shortcuts program exists is the application's to say: while
    // it does not answer, the "shortcuts_" tools are not offered.
    const json tools = toolsListResult(rig.server())["tools"];
    const json tail(tools.end() - 14, tools.end());
    EXPECT_EQ(tail, withoutSystemShortcutTools(builtInBridgeToolDefinitions()));
    EXPECT_EQ(tail.back()["name"], "qivra_save");
}

TEST(MCPBridgeClient, CallsTheApplicationAndListsItsTools) {
    ApprovalServicesHost host;
    ServerRig rig(nullptr, host.paths);
    const MCPBridgeClient client(host.paths, rig.sleeper, rig.steady);
    rig.bridgeClient = &client;
    EXPECT_EQ(ServerRig::reportOf(rig.call("qivra_list_shortcuts"))["count"], 3);
    EXPECT_EQ(ServerRig::textOf(rig.call("qivra_describe_shortcut", {{"id", 9}})),
              "Error [NOT_FOUND]: 'qivra_describe_shortcut' failed: Shortcut not found");
    const json tools = toolsListResult(rig.server())["tools"];
    const json tail(tools.end() - 17, tools.end());
    EXPECT_EQ(tail, remote::MCPBridge::toolDefinitions());
}

TEST(MCPBridgeClient, AFullServiceShowsAsAnInvalidResponse) {
    ApprovalServicesHost host({}, remote::socketPeerUid,
                              {std::chrono::seconds(1), std::chrono::seconds(30)});
    std::vector<std::unique_ptr<testing::ClientSocket>> waiting;
    for (int i = 0; i < 4; ++i)
        waiting.push_back(
            std::make_unique<testing::ClientSocket>(host.bridge->socket().socketPath()));
    while (host.bridge->socket().pendingCount() < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    testing::ManualMonotonicClock clock;
    ClockSleeper sleeper(clock);
    const MCPBridgeClient client(host.paths, sleeper, clock);
    EXPECT_EQ(errorText(client.send("qivra_list_shortcuts", json::object(), "a", 30)),
              "[QIVRA_BRIDGE_RESPONSE_INVALID] invalid response from Qivra Pro shortcut bridge: "
              "response id mismatch");
}

TEST(MCPBridgeClient, WaitsForARunWithinItsLimit) {
    testing::ManualMonotonicClock clock;
    const struct {
        json wait;
        double seconds;
    } cases[] = {{0, 1}, {1000, 300}, {"abc", 120}, {45, 45}};
    for (const auto& c : cases) {
        ClockSleeper sleeper(clock);
        int polls = 0;
        const MCPBridgeClient client(
            [&](const std::string& tool, const json&, const std::string&,
                int) -> MCPBridgeClient::Outcome {
                if (tool == "qivra_execution_result") ++polls;
                return json{{"status", "running"}, {"executionId", "E"}};
            },
            sleeper, clock);
        const auto start = clock.time;
        EXPECT_EQ(errorText(client.call("qivra_run_shortcut",
                                        {{"name", "x"}, {"waitTimeoutSeconds", c.wait}}, "a", 30)),
                  "[TIMEOUT] Qivra Pro did not answer within 30 s");
        EXPECT_NEAR(std::chrono::duration<double>(clock.time - start).count(), c.seconds, 0.051)
            << c.wait;
        EXPECT_EQ(polls, sleeper.sleeps);
    }
}

TEST(MCPBridgeClient, ReturnsTheFinalResultOfARun) {
    testing::ManualMonotonicClock clock;
    ClockSleeper sleeper(clock);
    const auto start = clock.time;
    const MCPBridgeClient client(
        [&](const std::string& tool, const json& arguments, const std::string&,
            int) -> MCPBridgeClient::Outcome {
            if (tool == "qivra_run_shortcut")
                return json{{"status", "running"}, {"executionId", "E"}};
            EXPECT_EQ(arguments, json({{"executionId", "E"}}));
            if (clock.time - start < std::chrono::seconds(2))
                return json{{"status", "running"}, {"executionId", "E"}};
            return json{{"status", "completed"}, {"output", "done"}};
        },
        sleeper, clock);
    const auto outcome = client.call("qivra_run_shortcut", {{"id", 1}}, "a", 30);
    EXPECT_EQ(std::get<json>(outcome)["output"], "done");
    EXPECT_LE(sleeper.sleeps, 40);
    const auto immediate =
        client.call("qivra_run_shortcut", {{"id", 1}, {"waitForCompletion", false}}, "a", 30);
    EXPECT_EQ(std::get<json>(immediate)["status"], "running");
}

TEST(MCPBridgeClient, JudgesTheReplyLine) {
    const struct {
        std::string reply, error;
    } cases[] = {
        {R"({"id":"R","result":{"a":1}})", ""},
        {R"({"id":"R","error":"boom"})", "[TOOL_FAILED] boom"},
        {R"({"id":"R","error":"gone","code":"NOT_FOUND"})", "[NOT_FOUND] gone"},
        {R"({"id":"R"})",
         "[QIVRA_BRIDGE_RESPONSE_INVALID] invalid response from Qivra Pro shortcut bridge: missing "
         "result"},
        {R"({"id":"","error":"busy","code":"QIVRA_BRIDGE_BUSY"})",
         "[QIVRA_BRIDGE_RESPONSE_INVALID] invalid response from Qivra Pro shortcut bridge: "
         "response id mismatch"},
        {"[1]",
         "[QIVRA_BRIDGE_RESPONSE_INVALID] invalid response from Qivra Pro shortcut bridge: not a "
         "JSON object"},
        {std::string(100'000, '[') + "{",
         "[QIVRA_BRIDGE_RESPONSE_INVALID] invalid response from Qivra Pro shortcut bridge: not a "
         "JSON object"}};
    for (const auto& c : cases)
        EXPECT_EQ(errorText(bridgeReplyOutcome(c.reply, "R")), c.error) << c.reply.substr(0, 40);
}

TEST(MCPBridgeClient, StopsGatheringAReplyAtFourMebibytes) {
    testing::TempFolder root;
    const auto paths = platform::AppPaths::rootedAt(root.path());
    paths.ensureSocketFolder();
    const auto socketPath = paths.supportFolder() / "mcp-bridge.sock";
    const int listener = remote::newStreamSocket();
    const auto address = remote::socketAddress(socketPath);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)), 0);
    ::listen(listener, 4);
    std::thread server([listener] {
        ::close(::accept(listener, nullptr, nullptr));  // the probe
        const int fd = ::accept(listener, nullptr, nullptr);
        const std::string endless(5 * 1024 * 1024, 'x');
        ::send(fd, endless.data(), endless.size(), MSG_NOSIGNAL);
        ::close(fd);
    });
    testing::ManualMonotonicClock clock;
    ClockSleeper sleeper(clock);
    const MCPBridgeClient client(paths, sleeper, clock);
    EXPECT_EQ(
        errorText(client.send("qivra_save", json::object(), "a", 5)),
        "[QIVRA_BRIDGE_RESPONSE_INVALID] invalid response from Qivra Pro shortcut bridge: not "
        "a JSON object");
    server.join();
    ::close(listener);
}

TEST(MCPBridgeClient, InsideTheApplicationCallsNeverGoThroughItsOwnSocket) {
    ApprovalServicesHost host;
    ServerRig rig(nullptr, host.paths);
    const MCPBridgeClient client(MCPBridgeClient::inProcess(*host.bridge), rig.sleeper, rig.steady);
    rig.bridgeClient = &client;
    MCPToolExecutor executor(rig.server().context);
    const auto start = std::chrono::steady_clock::now();
    const auto onMain = host.main.callOnMain(
        [&] { return executor.callTool("qivra_list_shortcuts", json::object()); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(json::parse(*onMain.text)["count"], 3);
    EXPECT_EQ(executor.callTool("qivra_list_actions", json::object()).isError, false);
}

}  // namespace
}  // namespace qivra::mcp
