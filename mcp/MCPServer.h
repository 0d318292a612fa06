#pragma once

#include "mcp/CallsInFlight.h"

#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/remote/LocalSocket.h"
#include "mcp/MCPAgentIdentity.h"
#include "mcp/MCPApprover.h"
#include "mcp/MCPAuditLog.h"
#include "mcp/MCPBridgeClient.h"
#include "mcp/MCPChildProcesses.h"
#include "mcp/MCPDiagnosticLog.h"
#include "mcp/MCPOutputWriter.h"
#include "mcp/MCPPolicy.h"
#include "mcp/MCPToolCallFlag.h"
#include "mcp/MCPToolScheduler.h"
#include "mcp/ToolResults.h"
#include "mcp/tools/MCPTools.h"
#include "mcp/tools/ToolSeams.h"
#include "platform/Environment.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// What a server uses of its process: made once in the program's main (or
// by a test) and shared by every server in the process.
struct MCPServerContext {
    platform::Environment environment;
    platform::AppPaths paths;
    MCPDiagnosticLog& diagnostics;
    MCPPolicy& policy;
    MCPAgentIdentity& identity;
    MCPAuditLog& audit;
    const MCPApprover& approver;
    // Whether the application's shortcut bridge can be reached.
    std::function<remote::BridgeStatus()> bridgeStatus;
    // Waits of the batch tool's sleep steps (on a tool thread).
    platform::Sleeper& sleeper;
    // The application's shortcut bridge; none: its tools are not available.
    const MCPBridgeClient* bridge = nullptr;
    ToolSeams seams{};
};

// One MCP server: its tool-call flag, the children its tools start, its
// single protocol writer, its scheduler and its tool call pipeline. Every
// process that needs tools builds its own.
class MCPServer {
public:
    explicit MCPServer(MCPServerContext context, int outputFd = STDOUT_FILENO);
    MCPServer(const MCPServer&) = delete;
    MCPServer& operator=(const MCPServer&) = delete;

    // The names `perform_actions` takes as steps; `sleep` is a step only.
    static const ToolNameSet& batchableTools();

    // One line for people on the diagnostic descriptor.
    void logDiagnostic(std::string_view message);
    // Logs "→ (N bytes)" and queues `response` on the protocol writer.
    void sendResponse(std::string response);

    // The one road of a tool call: policy decision (and approval), rate
    // limit, audit, dispatch. Always returns a tool result; runs on the
    // caller's thread and blocks it for the approval and the tool.
    ToolResult executeToolCall(const std::string& name, const ToolArguments& arguments);
    // The tool's own operation for an admitted call; what a tool throws
    // becomes a TOOL_FAILED result.
    ToolResult dispatchTool(const std::string& name, const ToolArguments& arguments);

    MCPServerContext context;
    MCPDiagnosticLog& diagnostics;
    // Declared in the order they are needed: the scheduler's work uses the
    // writer, so it goes first when the server does.
    MCPToolCallFlag toolCallFlag;
    MCPChildProcesses children;
    MCPTools tools;
    MCPOutputWriter output;
    CallsInFlight calls;
    MCPToolScheduler scheduler;

private:
    // Why the call cannot act now (a batch: why one of its steps' tools
    // cannot), asked before anyone is asked to approve it; nothing when it
    // can.
    std::optional<std::string> cannotAct(const std::string& name,
                                         const ToolArguments& arguments) const;
    ToolResult performActions(const ToolArguments& arguments);
    ToolResult checkPolicy(const ToolArguments& arguments);
    ToolResult boostRateLimit(const ToolArguments& arguments);
    ToolResult setAgentIdentity(const ToolArguments& arguments);
    ToolResult callBridgeTool(const std::string& name, const ToolArguments& arguments);
};

// The names of a call's arguments in ascending order (none for a value
// that is not an object).
std::vector<std::string> argumentNames(const ToolArguments& arguments);
// "a, b, c".
std::string joinedNames(const std::vector<std::string>& names);
// The refusal (INVALID_ARGS) of perform_actions arguments whose steps are
// not 1 to 50 objects; nothing when they are. Checked before the batch is
// asked about, so no prompt shows a batch that cannot run.
std::optional<ToolResult> batchStepsRefusal(const ToolArguments& arguments);
// A call's arguments as its approval prompt shows them; a batch's steps
// each with its tool and arguments.
void showArguments(remote::MCPApprovalRequest& request, const ToolArguments& arguments);

}  // namespace qivra::mcp
