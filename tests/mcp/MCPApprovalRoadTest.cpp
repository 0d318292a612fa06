// Calls at level ask answered by the application's approval service, over
// its socket and inside the application.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "mcp/MCPApprovalClient.h"
#include "mcp/MCPInProcessApprover.h"
#include "mcp/MCPServerMain.h"
#include "mcp/MCPToolExecutor.h"
#include "tests/mcp/MCPServerRig.h"
#include "tests/support/ApprovalServicesHost.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::ServerRig;

constexpr const char* notAvailable =
    "Error [TOOL_FAILED]: Tool 'click' is not available yet in this build of QivraProMCP";

TEST(MCPApprovalRoad, AnApprovedCallIsAuditedThenRuns) {
    testing::ApprovalServicesHost host;
    const MCPApprovalClient client(host.paths);
    ServerRig rig(&client, host.paths);
    host.alerts.scriptAnswer(0);  // Allow Once
    EXPECT_EQ(ServerRig::textOf(rig.call("click", {{"x", 1}, {"y", 2}})), notAvailable);
    ASSERT_EQ(host.alerts.shown().size(), 1u);
    EXPECT_NE(host.alerts.shown()[0].text.find("click(x, y)"), std::string::npos);
    host.alerts.scriptAnswer(2);  // Deny
    EXPECT_EQ(rig.call("click"),
              toolErrorResult("Policy denied 'click': denied by user", "DENIED_BY_USER"));
    const auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["decision"], "allowed");
    EXPECT_EQ(lines[1]["code"], "DENIED_BY_USER");
}

TEST(MCPApprovalRoad, AnAskOnTheApplicationsMainThreadIsPromptedThere) {
    testing::ApprovalServicesHost host;
    const MCPInProcessApprover approver(*host.service, host.paths);
    ServerRig rig(&approver, host.paths);
    MCPToolExecutor executor(rig.server().context);
    host.alerts.scriptAnswer(0);
    const auto start = std::chrono::steady_clock::now();
    const auto onMain = host.main.callOnMain([&] {
        return executor.callTool("click", {{"x", 1}});
    });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(onMain.text, notAvailable);
    // From another thread the prompt hops to the main thread as a socket
    // request would.
    host.alerts.scriptAnswer(2);
    EXPECT_EQ(executor.callTool("click", json::object()).code, "DENIED_BY_USER");
    EXPECT_EQ(host.alerts.shown().size(), 2u);
    EXPECT_EQ(approver.probeStatus(), remote::BridgeStatus::reachable);
}

// A server whose audit lines cannot be written tells the running
// application why, once per cause, and again once they are written; the
// lines wait for that.
TEST(MCPApprovalRoad, AServersFailedAuditWritesReachTheApplication) {
    testing::ApprovalServicesHost host;
    std::mutex mutex;
    std::vector<std::optional<std::string>> told;
    const auto registration =
        host.center.observe(remote::mcpAuditWriteDidChange, [&](const platform::UserInfo& info) {
            std::lock_guard lock(mutex);
            told.push_back(platform::textValue(info, "failure"));
        });
    const auto toldSoFar = [&](std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::lock_guard lock(mutex); told.size() >= count) return told;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard lock(mutex);
        return told;
    };
    MCPServerMain::ServerObjects server(host.paths, "agent");
    const auto file = server.audit.fileURL();
    std::filesystem::create_directories(file);
    for (const char* tool : {"click", "scroll"}) {
        server.audit.record(tool, "denied", "POLICY_DENIED", {});
        ASSERT_TRUE(server.audit.flush());
    }
    EXPECT_EQ(toldSoFar(1),
              (std::vector<std::optional<std::string>>{file.string() + ": Is a directory"}));
    std::filesystem::remove(file);
    server.audit.record("type_text", "allowed", std::nullopt, {"text"});
    ASSERT_TRUE(server.audit.flush());
    EXPECT_EQ(toldSoFar(2), (std::vector<std::optional<std::string>>{
                                file.string() + ": Is a directory", std::nullopt}));
    std::vector<std::string> tools;
    for (const auto& line : testing::splitLines(platform::readWholeFile(file).value_or("")))
        tools.push_back(json::parse(line)["tool"]);
    EXPECT_EQ(tools, (std::vector<std::string>{"click", "scroll", "type_text"}));
    EXPECT_TRUE(host.alerts.shown().empty());
}

}  // namespace
}  // namespace qivra::mcp
