#include "mcp/MCPJsonRpc.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "mcp/MCPClientToken.h"
#include "platform/text/Utf8.h"
#include "tests/mcp/MCPServerRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::TestPipe;

constexpr const char* validToken = "0123456789abcdef";

// A server writing into pipes, with an environment the test may change and
// the digest of the tokens `tokens` issued.
class MCPJsonRpcTest : public ::testing::Test {
protected:
    void startServer(std::map<std::string, std::string> variables = {},
                     const std::string& issued = validToken) {
        rig.environment = std::move(variables);
        rig.clock.time = {};
        rig.paths.ensureSocketFolder();
        platform::writeFileAtomically(MCPClientToken::digestFile(rig.paths),
                                      MCPClientToken::sha256Hex(issued));
        server = &rig.server();
        server->toolCallFlag.authenticateFromEnvironment();
    }

    void send(std::string_view line) { handleLine(line, *server); }

    // The responses written so far, waiting up to 10 s for at least `count`
    // (tool calls answer from the scheduler's threads).
    std::vector<json> responses(std::size_t count = 0) {
        server->output.drain();
        for (;;) {
            written += out.take();
            const auto lines = testing::splitLines(written);
            if (lines.size() >= count) {
                std::vector<json> parsed;
                for (const auto& line : lines)
                    parsed.push_back(json::parse(line));
                return parsed;
            }
            pollfd ready{out.readFd(), POLLIN, 0};
            if (::poll(&ready, 1, 10'000) <= 0) return {};
        }
    }

    std::string diagnostics() {
        server->diagnostics.flush(platform::seconds(10));
        logged += err.take();
        return logged;
    }

    static json parseError() {
        return {{"jsonrpc", "2.0"}, {"error", {{"code", -32700}, {"message", "Parse error"}}}};
    }

    testing::ServerRig rig;
    std::map<std::string, std::string>& environment = rig.environment;
    TestPipe& out = rig.out;
    TestPipe& err = rig.err;
    MCPServer* server = nullptr;
    std::string written;
    std::string logged;
};

TEST_F(MCPJsonRpcTest, answersInitializeToolsListAndPingAtOnce) {
    startServer();
    send(
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2099-01-01"}})");
    send(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})");
    send(R"({"jsonrpc":"2.0","method":"ping"})");
    const auto answers = responses();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0],
              (json{{"jsonrpc", "2.0"},
                    {"id", 1},
                    {"result",
                     {{"protocolVersion", "2024-11-05"},
                      {"capabilities", {{"tools", json::object()}}},
                      {"serverInfo", {{"name", "QivraProMCP"}, {"version", QIVRA_VERSION}}}}}}));
    const auto& tools = answers[1]["result"]["tools"];
    ASSERT_EQ(tools.size(), 57u);  // no shortcuts program while the application is away
    EXPECT_EQ(tools[0]["name"], "screenshot");
    EXPECT_EQ(tools[43]["name"], "qivra_list_shortcuts");
    // A request without id is still answered, and its answer has no id.
    EXPECT_EQ(answers[2], (json{{"jsonrpc", "2.0"}, {"result", json::object()}}));
}

TEST_F(MCPJsonRpcTest, echoesEveryKindOfIdUnchanged) {
    startServer();
    const json ids =
        json::array({7, -3, "abc", nullptr, 1.5, {{"k", {1, 2}}}, 18446744073709551615u});
    for (const auto& id : ids)
        send(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", "ping"}}.dump());
    const auto answers = responses();
    ASSERT_EQ(answers.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ASSERT_TRUE(answers[i].contains("id")) << ids[i];
        EXPECT_EQ(answers[i]["id"], ids[i]);
    }
}

TEST_F(MCPJsonRpcTest, everyMalformedLineGetsOneParseErrorWithoutId) {
    startServer();
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::string lines[] = {
        "not json",
        R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])",  // batches are not served
        R"({"jsonrpc":"2.0","id":4})",                    // no method
        R"({"jsonrpc":"2.0","id":5,"method":7})",
        "42",
        R"({"method":"ping")",
        R"({"method":"ping","id":)" + deep + "}",  // nested past any sane depth
    };
    for (const auto& line : lines)
        send(line);
    const auto answers = responses();
    ASSERT_EQ(answers.size(), std::size(lines));
    for (const auto& answer : answers)
        EXPECT_EQ(answer, parseError());
}

TEST_F(MCPJsonRpcTest, refusesNestingPastTheLimitButNotBelowIt) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(parseMessage(nested(maximumJsonDepth)).has_value());
    EXPECT_FALSE(parseMessage(nested(maximumJsonDepth + 2)).has_value());
}

TEST_F(MCPJsonRpcTest, notificationsAreSilentAndOtherMethodsUnknown) {
    startServer();
    send(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    send(R"({"jsonrpc":"2.0","id":3,"method":"notifications/cancelled","params":{"requestId":1}})");
    send(R"({"jsonrpc":"2.0","id":9,"method":"resources/list"})");
    send(R"({"jsonrpc":"2.0","id":10,"method":"Ping"})");
    const auto answers = responses();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0],
              (json{{"jsonrpc", "2.0"},
                    {"id", 9},
                    {"error", {{"code", -32601}, {"message", "Unknown method: resources/list"}}}}));
    EXPECT_EQ(answers[1]["error"]["message"], "Unknown method: Ping");
}

TEST_F(MCPJsonRpcTest, toolCallsNeedATokenOfSixteenCharacters) {
    const json expected = {
        {"jsonrpc", "2.0"},
        {"id", "call-1"},
        {"error",
         {{"code", -32001},
          {"message",
           "Authentication required: set QIVRA_MCP_TOKEN (min 16 chars) in the MCP client env"}}}};
    // Fifteen characters (thirty bytes) are too few.
    startServer({{"QIVRA_MCP_TOKEN", "ééééééééééééééé"}}, "éééééééééééééééé");
    send(R"({"jsonrpc":"2.0","id":"call-1","method":"tools/call","params":{"name":"screenshot"}})");
    // The flag is tested first, so a call without a name is refused the same way.
    send(R"({"jsonrpc":"2.0","id":"call-1","method":"tools/call"})");
    auto answers = responses();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], expected);
    EXPECT_EQ(answers[1], expected);

    // initialize reads the environment again.
    environment["QIVRA_MCP_TOKEN"] = "éééééééééééééééé";
    send(R"({"jsonrpc":"2.0","id":1,"method":"initialize"})");
    send(R"({"jsonrpc":"2.0","id":"call-2","method":"tools/call","params":{"name":"screenshot"}})");
    answers = responses(4);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[3]["id"], "call-2");
    EXPECT_TRUE(answers[3].contains("result"));
    // Once set the flag stays, whatever the environment says later.
    environment.erase("QIVRA_MCP_TOKEN");
    EXPECT_TRUE(server->toolCallFlag.isToolCallAuthorized());
    EXPECT_EQ(diagnostics().find("ééé"), std::string::npos) << "the token is never logged";
}

TEST_F(MCPJsonRpcTest, initializeWarnsWhileToolCallsAreRefused) {
    startServer();
    send(R"({"jsonrpc":"2.0","id":1,"method":"initialize"})");
    send(R"({"jsonrpc":"2.0","id":2,"method":"initialize"})");
    EXPECT_EQ(responses().size(), 2u);
    const auto lines = testing::splitLines(diagnostics());
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(),
                   "[00:00:00.000] ⚠️  QIVRA_MCP_TOKEN not set or too short — tools/call "
                   "will be rejected until configured."),
        2);
}

TEST_F(MCPJsonRpcTest, admittedToolCallsAnswerWithAToolResultNeverAProtocolError) {
    startServer({{"QIVRA_MCP_TOKEN", validToken}});
    rig.scripted.answer = {true, "approved once", "OK"};
    send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{}})");
    send(
        R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"click","arguments":[1,2]}})");
    send(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"no_such_tool"}})");
    auto answers = responses(3);
    ASSERT_EQ(answers.size(), 3u);
    std::sort(answers.begin(), answers.end(),
              [](const json& a, const json& b) { return a["id"] < b["id"]; });
    EXPECT_EQ(answers[0]["error"],
              (json{{"code", -32602}, {"message", "Invalid params: missing tool name"}}));
    // Until the tools are built in, a known tool fails honestly.
    EXPECT_EQ(answers[1]["result"]["isError"], true);
    EXPECT_EQ(answers[1]["result"]["code"], "TOOL_FAILED");
    EXPECT_EQ(answers[2]["result"], toolErrorResult("Unknown tool: no_such_tool", "UNKNOWN_TOOL"));
    // Arguments given as an array count as none.
    EXPECT_NE(diagnostics().find("] ← tools/call click()\n"), std::string::npos);
}

TEST_F(MCPJsonRpcTest, logsEachRequestAndResponseWithoutArgumentValues) {
    startServer();
    send(
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"type_text","arguments":{"zeta":"SECRET-VALUE","alpha":1}}})");
    send(R"({"jsonrpc":"2.0","id":2})");
    send("[1]");
    send(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"bad\nname"}})");
    const auto answers = responses();
    ASSERT_EQ(answers.size(), 4u);
    const auto log = diagnostics();
    EXPECT_EQ(log.find("SECRET-VALUE"), std::string::npos);
    const auto size = std::to_string(answers[0].dump().size());
    EXPECT_EQ(testing::splitLines(log),
              (std::vector<std::string>{
                  "[00:00:00.000] ← tools/call type_text(alpha, zeta)",
                  "[00:00:00.000] → (" + size + " bytes)",
                  "[00:00:00.000] ← ?",
                  "[00:00:00.000] → (65 bytes)",
                  "[00:00:00.000] ← (unparsed, 3 bytes)",
                  "[00:00:00.000] → (65 bytes)",
                  // A line break a client puts into a name cannot forge a log line.
                  "[00:00:00.000] ← tools/call bad\\nname()",
                  "[00:00:00.000] → (" + std::to_string(answers[3].dump().size()) + " bytes)",
              }));
}

TEST(MCPResponseEnvelope, replacesBytesThatAreNotUtf8) {
    const auto text = responseEnvelope(json(1), "result", toolTextResult("bad \xFF byte"));
    EXPECT_TRUE(platform::isValidUtf8(text));
    EXPECT_NE(text.find("bad \xEF\xBF\xBD byte"), std::string::npos);  // U+FFFD
    EXPECT_EQ(json::parse(text)["id"], 1);
}

}  // namespace
}  // namespace qivra::mcp
