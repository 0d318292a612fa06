#include "mcp/MCPInProcessApprover.h"

namespace qivra::mcp {

ApprovalOutcome MCPInProcessApprover::requestApproval(
    const std::string& tool, const std::string& summary,
    const std::vector<std::string>& argKeys) const {
    auto [approved, reason] = service_.answerInProcess({tool, summary, argKeys});
    return {approved, std::move(reason), approved ? "OK" : "DENIED_BY_USER"};
}

}  // namespace qivra::mcp
