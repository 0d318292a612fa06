#pragma once

// One MCP server for a fuzz target, with everything it uses in a private
// temporary folder: the issued token's digest, the policy and audit files,
// an approval client that finds no application, and sleeps that return at
// once. Output and diagnostics go to /dev/null.
#include <fcntl.h>
#include <stdlib.h>

#include <string>

#include "mcp/MCPApprovalClient.h"
#include "mcp/MCPClientToken.h"
#include "mcp/MCPServer.h"
#include "platform/files/AtomicFile.h"

namespace qivra::fuzzing {

struct NoSleep final : platform::Sleeper {
    bool sleepFor(platform::Duration, std::stop_token) override { return true; }
};

inline mcp::MCPServer& fuzzServer() {
    static constexpr const char* token = "fuzzing-token-0123456789";
    // Nothing here is destroyed at exit: a tool call may still run on the
    // server's queues when libFuzzer ends the process.
    static const auto& clock = *new platform::SystemClock();
    static const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    static auto& root = *new std::string("/tmp/qivra-fuzz-XXXXXX");
    static const auto& paths =
        *new platform::AppPaths(platform::AppPaths::rootedAt(mkdtemp(root.data())));
    static auto& diagnostics = *new mcp::MCPDiagnosticLog(clock, sink);
    static const auto& approvals = *new mcp::MCPApprovalClient(paths);
    static auto& policy = *new mcp::MCPPolicy({paths, platform::steadyClock(), approvals, {}});
    static auto& identity = *new mcp::MCPAgentIdentity(std::nullopt);
    static auto& audit = *new mcp::MCPAuditLog(paths, identity, clock);
    static auto& sleeper = *new NoSleep();
    static mcp::MCPServer* server = [] {
        paths.ensureSocketFolder();
        platform::writeFileAtomically(mcp::MCPClientToken::digestFile(paths),
                                      mcp::MCPClientToken::sha256Hex(token));
        auto* made =
            new mcp::MCPServer({[](std::string_view name) -> std::optional<std::string> {
                                    if (name == "QIVRA_MCP_TOKEN") return token;
                                    return std::nullopt;
                                },
                                paths, diagnostics, policy, identity, audit, approvals,
                                [] { return remote::BridgeStatus::appNotRunning; }, sleeper},
                               sink);
        made->toolCallFlag.authenticateFromEnvironment();
        return made;
    }();
    return *server;
}

}  // namespace qivra::fuzzing
