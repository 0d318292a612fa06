#pragma once

#include <unistd.h>

#include <string>
#include <string_view>

#include "mcp/MCPChildProcesses.h"
#include "mcp/MCPDiagnosticLog.h"
#include "mcp/MCPOutputWriter.h"
#include "mcp/MCPToolCallFlag.h"
#include "mcp/MCPToolScheduler.h"
#include "mcp/ToolResults.h"
#include "platform/Environment.h"
#include "platform/time/Clock.h"

namespace qivra::mcp {

// One MCP server: its diagnostics, its tool-call flag, the children its tools
// start, its single protocol writer and its scheduler. Every process that
// needs tools builds its own.
class MCPServer {
public:
    MCPServer(platform::Environment environment, const platform::Clock& clock,
              int outputFd = STDOUT_FILENO, int diagnosticFd = STDERR_FILENO);
    MCPServer(const MCPServer&) = delete;
    MCPServer& operator=(const MCPServer&) = delete;

    // One line for people on the diagnostic descriptor.
    void logDiagnostic(std::string_view message);
    // Logs "→ (N bytes)" and queues `response` on the protocol writer.
    void sendResponse(std::string response);
    // Carries out one admitted tool call and always returns a tool result.
    ToolResult executeToolCall(const std::string& name, const ToolArguments& arguments);

    // Declared in the order they are needed: the scheduler's work uses the
    // writer and the log, so it goes first when the server does.
    MCPDiagnosticLog diagnostics;
    MCPToolCallFlag toolCallFlag;
    MCPChildProcesses children;
    MCPOutputWriter output;
    MCPToolScheduler scheduler;
};

}  // namespace qivra::mcp
