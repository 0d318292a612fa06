#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/remote/LocalSocket.h"
#include "platform/paths/AppPaths.h"

namespace qivra::mcp {

// What came of asking the application for approval. Every failure to reach
// it, to send or to understand the reply is a refusal: the client never
// approves anything itself.
struct ApprovalOutcome {
    bool approved = false;
    std::string reason;
    std::string code;
};

// The MCP server's side of the approval socket: carries a tool call that
// needs consent to the running application and turns its answer, or the
// reason there is none, into an outcome. Calls may come from several tool
// threads at once; each has its own connection and blocks its caller until
// the outcome is known.
class MCPApprovalClient {
public:
    explicit MCPApprovalClient(const platform::AppPaths& paths,
                               std::chrono::milliseconds timeout = std::chrono::seconds(120),
                               remote::PeerCredential peer = remote::socketPeerUid);

    ApprovalOutcome requestApproval(const std::string& tool, const std::string& summary,
                                    const std::vector<std::string>& argKeys) const;
    remote::BridgeStatus probeStatus() const;

    // The approval files in the support folder, which the client never creates.
    std::filesystem::path socketPath() const;
    std::filesystem::path pidfilePath() const;

private:
    const platform::AppPaths paths_;
    const std::chrono::milliseconds timeout_;
    const remote::PeerCredential peer_;
};

}  // namespace qivra::mcp
