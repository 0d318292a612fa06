// The server program end to end: lines in on standard input, lines out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>

#include "mcp/MCPClientToken.h"
#include "platform/files/AtomicFile.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

class QivraProMCPTest : public ::testing::Test {
protected:
    // What an MCP client typically passes the server.
    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> variables = {"HOME=" + home.path().string(), "PATH=/usr/bin:/bin",
                                              "TZ=UTC"};
        variables.insert(variables.end(), extra.begin(), extra.end());
        return variables;
    }

    testing::ProgramRun serve(std::string_view input, const std::vector<std::string>& extra = {},
                              bool closeOutput = false) {
        return testing::runProgram(qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), {},
                                   environment(extra), input, closeOutput);
    }

    static std::vector<json> protocolLines(const testing::ProgramRun& run) {
        std::vector<json> messages;
        EXPECT_TRUE(run.out.empty() || run.out.back() == '\n') << "every message ends its line";
        for (const auto& line : testing::splitLines(run.out))
            messages.push_back(json::parse(line));  // nothing but JSON
        return messages;
    }

    std::filesystem::path supportFolder() const {
        return home.path() / ".local/share/qivra-pro/mcp";
    }
    // What Qivra Pro leaves for the server when it issues `token`.
    void issue(const std::string& token) const {
        std::filesystem::create_directories(supportFolder());
        platform::writeFileAtomically(supportFolder() / "mcp-token.sha256",
                                      MCPClientToken::sha256Hex(token));
    }

    testing::TempFolder home;
};

TEST_F(QivraProMCPTest, answersInitializeAndToolsListWithExactlyTwoLines) {
    const auto run = serve(
        "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":"
        "\"2024-11-05\",\"capabilities\":{},\"clientInfo\":{\"name\":\"t\",\"version\":\"1\"}}}\n"
        "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/list\"}\n");
    EXPECT_EQ(run.exitStatus, 0);
    const auto messages = protocolLines(run);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]["result"]["protocolVersion"], "2024-11-05");
    EXPECT_EQ(messages[1]["id"], 2);
    ASSERT_EQ(messages[1]["result"]["tools"].size(), 57u);
    EXPECT_EQ(messages[1]["result"]["tools"][0]["name"], "screenshot");

    const auto log = testing::splitLines(run.err);
    const std::regex stamped(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] .*)");
    for (const auto& line : log)
        if (!line.empty()) {
            EXPECT_TRUE(std::regex_match(line, stamped)) << line;
        }
    const auto has = [&](const std::string& tail) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.size() > 15 && line.substr(15) == tail;
        });
    };
    EXPECT_TRUE(has("← initialize"));
    EXPECT_TRUE(has("← tools/list"));
    EXPECT_TRUE(has("→ (" + std::to_string(messages[0].dump().size()) + " bytes)"));
    EXPECT_TRUE(has("stdin closed, shutting down."));
    EXPECT_TRUE(
        has("⚠️  Set QIVRA_MCP_TOKEN (min 16 chars) in your MCP client env to enable "
            "tools/call."));
}

TEST_F(QivraProMCPTest, answersPingsRefusalsAndGarbageInOrder) {
    const auto run = serve(
        "{\"jsonrpc\":\"2.0\",\"method\":\"ping\"}\r\n"
        "   \n"
        "{\"jsonrpc\":\"2.0\",\"id\":\"c1\",\"method\":\"tools/call\",\"params\":{\"name\":"
        "\"click\",\"arguments\":{\"x\":1,\"y\":2}}}\n"
        "this is not json\n"
        "\xFF\xFE\n"
        "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"ping\"}");  // no final newline: dropped
    EXPECT_EQ(run.exitStatus, 0);
    const auto messages = protocolLines(run);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], (json{{"jsonrpc", "2.0"}, {"result", json::object()}}));
    EXPECT_EQ(messages[1]["id"], "c1");
    EXPECT_EQ(messages[1]["error"]["code"], -32001);
    EXPECT_EQ(messages[2], (json{{"jsonrpc", "2.0"},
                                 {"error", {{"code", -32700}, {"message", "Parse error"}}}}));
}

TEST_F(QivraProMCPTest, dropsALineOverSixteenMebibytesAndServesTheNext) {
    testing::ChildProgram server(qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), {}, environment());
    // The line is dropped once a read without its newline takes it past the
    // cap; the newline comes only after the server has said so.
    server.send(std::string(16'777'217, ' '));
    EXPECT_EQ(
        json::parse(server.readLine()),
        (json{{"jsonrpc", "2.0"},
              {"error",
               {{"code", -32700}, {"message", "Parse error: Line exceeds 16777216 bytes"}}}}));
    server.send(std::string(1000, ' ') + "\n{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"ping\"}\n");
    EXPECT_EQ(json::parse(server.readLine()),
              (json{{"jsonrpc", "2.0"}, {"id", 7}, {"result", json::object()}}));
    const auto run = server.finish();
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");  // nothing else
    EXPECT_NE(run.err.find(
                  "⚠️  stdin line exceeds 16777216 bytes without a newline — dropping it."),
              std::string::npos);
}

TEST_F(QivraProMCPTest, OnlyTheIssuedTokenOpensToolCalls) {
    const std::string sentinel = "SENTINEL-token-7f3a9c";
    const std::string call =
        "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":"
        "\"screenshot\"}}\n";
    struct Case {
        std::optional<std::string> token;
        bool issued;
        const char* line;
    };
    const Case cases[] = {
        {std::nullopt, true,
         "⚠️  Set QIVRA_MCP_TOKEN (min 16 chars) in your MCP client env to enable tools/call."},
        {"SENTINEL-token-", true,
         "⚠️  Set QIVRA_MCP_TOKEN (min 16 chars) in your MCP client env to enable tools/call."},
        {"SENTINEL-token-0000aa", true,
         "⚠️  QIVRA_MCP_TOKEN does not match the token issued by Qivra Pro — tools/call will "
         "be "
         "rejected until configured."},
        {sentinel, false,
         "⚠️  No MCP token issued yet — start Qivra Pro once; tools/call will be rejected "
         "until "
         "configured."},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(supportFolder());
        if (c.issued) issue(sentinel);
        std::vector<std::string> extra;
        if (c.token) extra.push_back("QIVRA_MCP_TOKEN=" + *c.token);
        const auto run = serve(call, extra);
        const auto messages = protocolLines(run);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]["error"]["code"], -32001);
        EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("SENTINEL"), std::string::npos);
    }

    // The right token; a lockdown policy then refuses the call, audited.
    issue(sentinel);
    platform::writeFileAtomically(supportFolder() / "mcp-policy.json",
                                  R"({"globalLevel":"lockdown","tools":{}})");
    testing::ChildProgram server(qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), {},
                                 environment({"QIVRA_MCP_TOKEN=" + sentinel}));
    server.send(call);
    EXPECT_EQ(json::parse(server.readLine())["result"]["content"][0]["text"],
              "Error [POLICY_DENIED]: Policy denied 'screenshot': denied by policy");
    // Issuing another token later leaves the admitted server admitted.
    issue("a-later-token-0123456789");
    server.send(call);
    EXPECT_EQ(json::parse(server.readLine())["result"]["code"], "POLICY_DENIED");
    const auto run = server.finish();
    EXPECT_NE(run.err.find("✅ MCP auth token accepted from QIVRA_MCP_TOKEN."), std::string::npos);
    EXPECT_EQ(run.err.find("SENTINEL"), std::string::npos);
    const auto audit = platform::readWholeFile(supportFolder() / "mcp-audit.jsonl").value_or("");
    ASSERT_EQ(testing::splitLines(audit).size(), 2u);
    EXPECT_EQ(audit.find("SENTINEL"), std::string::npos);
    EXPECT_EQ(json::parse(testing::splitLines(audit)[0])["agent"], "anonymous");
}

TEST_F(QivraProMCPTest, keepsServingWhenNobodyReadsStandardOutput) {
    std::string input;
    for (int i = 0; i < 2000; ++i)
        input += "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\n";
    const auto run = serve(input, {}, /*closeOutput=*/true);
    EXPECT_EQ(run.exitStatus, 0);  // not killed by SIGPIPE
    EXPECT_NE(run.err.find("stdin closed, shutting down."), std::string::npos);
}

// An unknown argument never starts a server: the usage goes to standard
// error with status 2. The help and the version go to standard output.
TEST_F(QivraProMCPTest, refusesUnknownArgumentsAndAnswersHelpAndVersion) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--serve"}, {"-h"}, {"--setup", "now"}, {"--help", "--version"}, {""}}) {
        const auto run =
            testing::runProgram(qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), arguments, {}, "");
        EXPECT_EQ(run.exitStatus, 2) << arguments[0];
        EXPECT_EQ(run.out, "") << arguments[0];
        EXPECT_TRUE(run.err.starts_with("QivraProMCP: unknown option")) << run.err;
        EXPECT_NE(run.err.find("Usage: QivraProMCP"), std::string::npos) << arguments[0];
    }
    const auto help =
        testing::runProgram(qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), {"--help"}, {}, "");
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.err, "");
    for (const char* named : {"--setup", "QIVRA_MCP_TOKEN", "QIVRA_AGENT_NAME", "QIVRA_PLATFORM",
                              "mcp-audit.jsonl", "mcp-policy.json", "Exit status"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named;
    const auto version =
        testing::runProgram(qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), {"--version"}, {}, "");
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "QivraProMCP " QIVRA_VERSION "\n");
}

// One number, the project's, names the version everywhere: the server's
// serverInfo and each program's --version.
TEST_F(QivraProMCPTest, TheServerAndEveryProgramNameTheProjectsVersion) {
    const auto run = serve(
        "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":"
        "\"2024-11-05\",\"capabilities\":{},\"clientInfo\":{\"name\":\"t\",\"version\":\"1\"}}}\n");
    const auto messages = protocolLines(run);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["result"]["serverInfo"]["version"], QIVRA_VERSION);
    for (const auto& [program, name] :
         {std::pair{QIVRA_APP_PROGRAM, "Qivra Pro"}, std::pair{QIVRA_SHARE_PROGRAM, "qivra-share"},
          std::pair{QIVRA_MCP_PROGRAM, "QivraProMCP"}}) {
        const auto version =
            testing::runProgram(testing::inBuildTree(program), {"--version"}, environment(), "");
        EXPECT_EQ(version.exitStatus, 0) << program;
        EXPECT_EQ(version.out, std::string(name) + " " QIVRA_VERSION "\n");
    }
}

}  // namespace
}  // namespace qivra::mcp
