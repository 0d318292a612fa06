// The shortcut bridge socket: request lines, routing, limits and replies,
// against a fake engine over a sample document.
#include <gtest/gtest.h>

#include <future>

#include "engine/remote/MCPBridge.h"
#include "engine/remote/MCPBridgeService.h"
#include "platform/files/AtomicFile.h"
#include "tests/engine/remote/RemoteTestSupport.h"
#include "tests/support/ApprovalServicesHost.h"

namespace qivra::remote {
namespace {

using nlohmann::json;
using testing::ApprovalServicesHost;
using testing::ClientSocket;

// Sends `request` (a newline is added) and reads the one reply line.
json askBridge(const ApprovalServicesHost& host, const std::string& request) {
    ClientSocket client(host.bridge->socket().socketPath());
    EXPECT_TRUE(client.connected());
    client.send(request + "\n");
    const std::string reply = client.reply();
    EXPECT_TRUE(reply.ends_with("\n")) << reply;
    return json::parse(reply, nullptr, false);
}

json failure(const std::string& id, const std::string& error, const std::string& code) {
    return {{"id", id}, {"error", error}, {"code", code}};
}

// The engine's shortcuts program decides whether the "shortcuts_" tools are
// offered; without an engine none is known, and calls naming them are
// refused all the same.
TEST(MCPBridgeService, ListsTheToolsItCanCarryOut) {
    ApprovalServicesHost host;
    const json offered = askBridge(host, R"({"tool":"__list_tools"})");
    EXPECT_EQ(offered["result"]["tools"], MCPBridge::toolDefinitions());
    EXPECT_EQ(offered["result"]["tools"].size(), 17u);

    host.engineGone = true;
    const json reply = askBridge(host, R"({"tool":"__list_tools"})");
    EXPECT_EQ(reply["id"], "");
    EXPECT_EQ(reply["result"]["tools"].size(), 14u);
    for (const auto& tool : reply["result"]["tools"])
        EXPECT_FALSE(tool["name"].get<std::string>().starts_with("shortcuts_")) << tool["name"];
    EXPECT_EQ(askBridge(host, R"({"id":"a","tool":"shortcuts_list"})"),
              failure("a", "Qivra engine is not available", "TOOL_FAILED"));
    EXPECT_EQ(askBridge(host, R"({"id":"b","tool":"qivra_list_shortcuts"})"),
              failure("b", "Engine not available", "TOOL_FAILED"));
}

TEST(MCPBridgeService, RoutesAndClassifiesAnswers) {
    ApprovalServicesHost host;
    EXPECT_EQ(askBridge(host, R"({"id":"1","tool":"qivra_nope"})"),
              failure("1", "Unknown tool: qivra_nope", "UNKNOWN_TOOL"));
    EXPECT_EQ(askBridge(host, R"({"id":"2","tool":"click"})"),
              failure("2", "Unknown tool: click", "UNKNOWN_TOOL"));
    const json listed = askBridge(host, R"({"id":"3","tool":"qivra_list_shortcuts","agent":7})");
    EXPECT_EQ(listed["id"], "3");
    EXPECT_EQ(listed["result"]["count"], 3);
    // Arguments of another type count as none.
    EXPECT_EQ(askBridge(host, R"({"id":"4","tool":"qivra_describe_shortcut","arguments":["x"]})"),
              failure("4", "Specify 'name' or 'id'", "INVALID_ARGS"));
    EXPECT_EQ(askBridge(host, R"({"tool":"qivra_describe_shortcut","arguments":{"id":9}})"),
              failure("", "Shortcut not found", "NOT_FOUND"));
    const auto log = platform::readWholeFile(host.root.path() / "logs" / "qivra_debug.log");
    EXPECT_NE(log.value_or("").find("MCP bridge: unknown → qivra_list_shortcuts"),
              std::string::npos);

    const struct {
        std::string text, code;
    } cases[] = {{"Unknown tool: x", "UNKNOWN_TOOL"},
                 {"Missing name", "INVALID_ARGS"},
                 {"Specify 'name' or 'id'", "INVALID_ARGS"},
                 {"Action not found", "NOT_FOUND"},
                 {"Not found here", "TOOL_FAILED"},
                 {"missing name", "TOOL_FAILED"},
                 {"Disk full", "TOOL_FAILED"}};
    for (const auto& c : cases)
        EXPECT_EQ(classifyBridgeError(c.text), c.code) << c.text;

    // A result holding both a status and an error is a result.
    host.engine->scriptAnswer({{"status", "error"}, {"error", "exit 1"}});
    EXPECT_EQ(askBridge(host, R"({"id":"5","tool":"shortcuts_run"})")["result"]["error"], "exit 1");
}

TEST(MCPBridgeService, SavesAfterAChangeAndSaysHowItWent) {
    ApprovalServicesHost host;
    host.engine->scriptAnswer({{"status", "created"}, {"id", 4}});
    EXPECT_EQ(askBridge(host, R"({"id":"s","tool":"qivra_create_shortcut"})")["result"]["saved"],
              true);
    host.engine->saveFails = true;
    const json failed = askBridge(host, R"({"id":"s","tool":"qivra_create_action"})")["result"];
    EXPECT_EQ(failed["saved"], false);
    EXPECT_EQ(failed["saveError"], "The disk is full.");
    EXPECT_FALSE(askBridge(host, R"({"tool":"qivra_list_actions"})")["result"].contains("saved"));
    host.engine->scriptAnswer({{"error", "Missing name"}});
    EXPECT_EQ(askBridge(host, R"({"tool":"qivra_create_shortcut"})")["code"], "INVALID_ARGS");
    EXPECT_EQ(host.engine->saves, 2);
}

TEST(MCPBridgeService, RefusesWhatIsNotARequest) {
    ApprovalServicesHost host;
    const json notRequest =
        failure("", "request must be a JSON object with a 'tool' field", "INVALID_ARGS");
    const std::string requests[] = {"[1]", "not json", R"({"tool":7})", R"({"id":"x"})",
                                    std::string(300, '[') + "{}"};
    for (const auto& request : requests)
        EXPECT_EQ(askBridge(host, request), notRequest) << request.substr(0, 20);
    // Two lines in one chunk: the first is the request.
    EXPECT_EQ(
        askBridge(host,
                  "{\"id\":\"one\",\"tool\":\"nope\"}\n{\"id\":\"two\",\"tool\":\"nope\"}")["id"],
        "one");
}

TEST(MCPBridgeService, ReadsAtMost65536Bytes) {
    ApprovalServicesHost host;
    const std::string prefix = R"({"id":"big","tool":"qivra_list_shortcuts","arguments":{"pad":")";
    const std::string suffix = "\"}}";
    const auto request = [&](std::size_t size) {
        return prefix + std::string(size - prefix.size() - suffix.size(), 'x') + suffix;
    };
    EXPECT_EQ(askBridge(host, request(60'000))["result"]["count"], 3);

    ClientSocket client(host.bridge->socket().socketPath());
    client.send(request(65'536));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the newline comes later
    client.send("\n");
    EXPECT_EQ(json::parse(client.reply()),
              failure("", "request exceeds 65536 bytes", "INVALID_ARGS"));
}

// A create whose caller gave up while it ran still ends, saves and says so
// in the activity log; the client learns not to send it again blindly.
TEST(MCPBridgeService, ACallStillRunningPastTheLimitEndsAndLeavesAnActivityEntry) {
    ApprovalServicesHost host({}, socketPeerUid,
                              {std::chrono::seconds(5), std::chrono::milliseconds(200)});
    host.engine->busyFor = 800;
    host.engine->scriptAnswer({{"status", "created"}, {"id", 4}});
    EXPECT_EQ(askBridge(host, R"({"id":"t","agent":"claude","tool":"qivra_create_shortcut"})"),
              failure("t",
                      "qivra_create_shortcut did not finish within 30 s; it goes on in Qivra Pro "
                      "and the activity log will say how it ended, so look before calling it "
                      "again",
                      "TIMEOUT"));
    host.main.callOnMain([] {});  // the late block has ended
    EXPECT_EQ(host.engine->calls, 1);
    EXPECT_EQ(host.engine->saves, 1);
    EXPECT_EQ(host.engine->activityEntries(),
              std::vector<std::string>{
                  "qivra_create_shortcut from claude finished after its caller stopped waiting."});
}

// A create that the main thread had not taken up when its caller gave up is
// dropped: the retry that follows makes the only shortcut.
TEST(MCPBridgeService, ACallNotStartedWithinTheLimitIsDropped) {
    ApprovalServicesHost host({}, socketPeerUid,
                              {std::chrono::seconds(5), std::chrono::milliseconds(200)});
    host.engine->scriptAnswer({{"status", "created"}, {"id", 4}});
    std::promise<void> release;
    host.main.post([done = release.get_future().share()] { done.wait(); });
    EXPECT_EQ(askBridge(host, R"({"id":"d","tool":"qivra_create_shortcut"})"),
              failure("d",
                      "qivra_create_shortcut did not start within 30 s and was dropped: nothing "
                      "changed, so it can be called again",
                      "TIMEOUT"));
    release.set_value();
    host.main.callOnMain([] {});  // the dropped block has had its turn
    EXPECT_EQ(host.engine->calls, 0);
    EXPECT_EQ(host.engine->saves, 0);
    EXPECT_TRUE(host.engine->activityEntries().empty());
    const auto log = platform::readWholeFile(host.root.path() / "logs" / "qivra_debug.log");
    EXPECT_NE(log.value_or("").find("MCP bridge: unknown → qivra_create_shortcut dropped: its "
                                    "caller stopped waiting before it started"),
              std::string::npos);

    EXPECT_EQ(askBridge(host, R"({"id":"r","tool":"qivra_create_shortcut"})")["result"]["saved"],
              true);
    EXPECT_EQ(host.engine->calls, 1);
}

TEST(MCPBridgeService, AFullServiceAnswersBusyAtOnce) {
    ApprovalServicesHost host({}, socketPeerUid,
                              {std::chrono::seconds(1), std::chrono::seconds(30)});
    std::vector<std::unique_ptr<ClientSocket>> waiting;
    for (int i = 0; i < 4; ++i)
        waiting.push_back(std::make_unique<ClientSocket>(host.bridge->socket().socketPath()));
    while (host.bridge->socket().pendingCount() < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ClientSocket fifth(host.bridge->socket().socketPath());
    EXPECT_EQ(
        json::parse(fifth.reply()),
        failure("", "Qivra Pro shortcut bridge is busy (4 requests waiting)", "QIVRA_BRIDGE_BUSY"));
}

TEST(MCPBridgeService, ResultsAlwaysSerialise) {
    const json broken = {{"name", "ok"}, {"bad", std::string("\xff")}};
    const json safe = jsonSafeResult(broken);
    EXPECT_EQ(safe["name"], "ok");
    EXPECT_TRUE(safe["bad"].is_string());
    EXPECT_NO_THROW((void)safe.dump());
    EXPECT_EQ(loggableAgent("Claude\n[fake] line\x7f\u2028"), "Claude[fake] line");
}

}  // namespace
}  // namespace qivra::remote
