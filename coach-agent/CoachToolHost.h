#pragma once

#include <unistd.h>

#include <functional>
#include <string_view>

#include "mcp/MCPAgentIdentity.h"
#include "mcp/MCPAuditLog.h"
#include "mcp/MCPDiagnosticLog.h"
#include "mcp/MCPPolicy.h"
#include "mcp/MCPToolExecutor.h"

namespace qivra {

// The MCP tools as the coach calls them inside the application: one server
// with the whole catalogue under the user's policy (mcp-policy.json, with
// the in-process approval prompt), the rate limit, and audit lines in the
// shared mcp-audit.jsonl that name the caller "qivra-coach". Made once in
// main; the executor may be called from any thread.
class CoachToolHost {
public:
    struct Setup {
        platform::Environment environment;
        platform::AppPaths paths;
        const platform::Clock& clock;
        const platform::MonotonicClock& steady;
        const mcp::MCPApprover& approver;
        platform::Sleeper& sleeper;
        mcp::ToolSeams seams;
        // Told when the policy file exists but does not decode.
        std::function<void(std::string_view)> warn;
        // The tools' lines for people.
        int diagnosticsFd = STDERR_FILENO;
        // Told how the audit lines fare (MCPAuditLog::WriteObserver).
        mcp::MCPAuditLog::WriteObserver auditWrite = {};
    };

    explicit CoachToolHost(Setup setup);
    CoachToolHost(const CoachToolHost&) = delete;
    CoachToolHost& operator=(const CoachToolHost&) = delete;

    mcp::MCPToolExecutor& executor() { return executor_; }
    mcp::MCPAuditLog& audit() { return audit_; }

private:
    mcp::MCPAgentIdentity identity_;
    mcp::MCPDiagnosticLog diagnostics_;
    mcp::MCPAuditLog audit_;
    mcp::MCPPolicy policy_;
    mcp::MCPToolExecutor executor_;
};

}  // namespace qivra
