#pragma once

#include <string>
#include <vector>

#include "engine/remote/LocalSocket.h"
#include "engine/remote/MCPApprovalMessages.h"

namespace qivra::mcp {

// What came of asking the user whether a tool call may run. Every failure
// to ask is a refusal: no approver approves anything itself.
struct ApprovalOutcome {
    bool approved = false;
    std::string reason;
    std::string code;
};

// Who asks the user about a tool call at level "ask": the approval socket's
// client in the MCP server, the approval prompt itself inside the
// application. Callable from any thread; blocks until the outcome is known.
class MCPApprover {
public:
    virtual ~MCPApprover() = default;
    virtual ApprovalOutcome requestApproval(const remote::MCPApprovalRequest& request) const = 0;
    // Whether the application's approval service can be reached.
    virtual remote::BridgeStatus probeStatus() const = 0;
};

}  // namespace qivra::mcp
