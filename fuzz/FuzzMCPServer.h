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
    static const platform::SystemClock clock;
    static const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    static std::string root = "/tmp/qivra-fuzz-XXXXXX";
    static const platform::AppPaths paths = platform::AppPaths::rootedAt(mkdtemp(root.data()));
    static mcp::MCPDiagnosticLog diagnostics(clock, sink);
    static const mcp::MCPApprovalClient approvals(paths);
    static mcp::MCPPolicy policy({paths, platform::steadyClock(), approvals, {}});
    static mcp::MCPAgentIdentity identity(std::nullopt);
    static mcp::MCPAuditLog audit(paths, identity, clock);
    static NoSleep sleeper;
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
