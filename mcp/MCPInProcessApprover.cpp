#include "mcp/MCPInProcessApprover.h"

namespace qivra::mcp {

ApprovalOutcome MCPInProcessApprover::requestApproval(
    const remote::MCPApprovalRequest& request) const {
    auto [approved, reason] = service_.answerInProcess(request);
    return {approved, std::move(reason), approved ? "OK" : "DENIED_BY_USER"};
}

}  // namespace qivra::mcp
