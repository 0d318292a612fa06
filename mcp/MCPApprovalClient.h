#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/remote/LocalSocket.h"
#include "mcp/MCPApprover.h"
#include "platform/paths/AppPaths.h"

namespace qivra::mcp {

// The MCP server's side of the approval socket: carries a tool call that
// needs consent to the running application and turns its answer, or the
// reason there is none, into an outcome. Calls may come from several tool
// threads at once; each has its own connection and blocks its caller until
// the outcome is known.
class MCPApprovalClient final : public MCPApprover {
public:
    explicit MCPApprovalClient(const platform::AppPaths& paths,
                               std::chrono::milliseconds timeout = std::chrono::seconds(120),
                               remote::PeerCredential peer = remote::socketPeerUid);

    ApprovalOutcome requestApproval(const remote::MCPApprovalRequest& request) const override;
    remote::BridgeStatus probeStatus() const override;

    // The MCP client has gone: every waiting request hangs up, which closes
    // its prompt, and is refused, as is every later one. Any thread; how
    // many requests were waiting.
    std::size_t withdrawAll();

    // Tells the running application how the audit lines fare (the cause
    // they could not be written for, or nothing once they are again), for
    // its security area. Nothing is sent while it does not run.
    void reportAuditWrite(const std::optional<std::string>& failure) const;

    // The approval files in the support folder, which the client never creates.
    std::filesystem::path socketPath() const;
    std::filesystem::path pidfilePath() const;

private:
    bool withdrawing() const;

    const platform::AppPaths paths_;
    const std::chrono::milliseconds timeout_;
    const remote::PeerCredential peer_;
    mutable std::mutex mutex_;
    mutable std::set<int> waiting_;  // the connections of requests in progress
    bool withdrawn_ = false;
};

}  // namespace qivra::mcp
