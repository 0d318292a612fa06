#pragma once

#include "engine/remote/MCPApprovalService.h"
#include "mcp/MCPApprovalClient.h"
#include "mcp/MCPApprover.h"

namespace qivra::mcp {

// The approver of tool calls made inside the application: it asks through
// the application's own approval service, with the socket client's texts
// and codes, so an ask on the main thread is answered at once instead of
// waiting for a prompt that needs that very thread.
class MCPInProcessApprover final : public MCPApprover {
public:
    MCPInProcessApprover(remote::MCPApprovalService& service, const platform::AppPaths& paths)
        : service_(service), client_(paths) {}

    ApprovalOutcome requestApproval(const remote::MCPApprovalRequest& request) const override;
    remote::BridgeStatus probeStatus() const override { return client_.probeStatus(); }

private:
    remote::MCPApprovalService& service_;
    const MCPApprovalClient client_;
};

}  // namespace qivra::mcp
