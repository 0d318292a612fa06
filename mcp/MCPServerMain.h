#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "mcp/MCPApprovalClient.h"
#include "mcp/MCPLineReader.h"
#include "mcp/MCPServer.h"
#include "platform/Backend.h"
#include "platform/time/Clock.h"
#include "platform/time/MonotonicClock.h"
#include "platform/time/ThreadWorkers.h"

namespace qivra::mcp::MCPServerMain {

// The server's own objects: its clocks and folders, the diagnostic and audit
// logs, the policy, the agent's identity, the approval and bridge clients.
// The program's main makes them and keeps them until the process exits
// (tool calls may still be running then).
struct ServerObjects {
    ServerObjects(platform::AppPaths paths, std::optional<std::string> agentName);
    ServerObjects(const ServerObjects&) = delete;
    ServerObjects& operator=(const ServerObjects&) = delete;

    const platform::SystemClock clock;
    const platform::SteadyClock steady;
    const platform::AppPaths paths;
    MCPDiagnosticLog diagnostics;
    MCPApprovalClient approvals;
    MCPPolicy policy;
    MCPAgentIdentity identity;
    MCPAuditLog audit;
    platform::ThreadWorkers sleeper;
    const MCPBridgeClient bridge;
};

// The agent's own name for the audit: QIVRA_AGENT_NAME when set (even empty).
std::optional<std::string> agentNameFromEnvironment();

// Serves MCP on standard input and output until the input ends, then exits
// the process with status 0, with the server's objects and the tools' seams
// the program made. The input is read on a thread of its own; the calling
// (main) thread runs `mainLoop` when one is given (the program's event loop,
// which the tools may hop to), else waits. Never returns.
[[noreturn]] void runStdioServer(ServerObjects& objects, ToolSeams seams,
                                 const std::function<void()>& mainLoop = {});

// The one-shot permission setup on standard output, asking `probe`; returns
// the exit status.
int runSetupMode(platform::SpeechPermissionProbe& probe);

// The start-up lines: version, token check, desktop access.
void logStartup(MCPServer& server, const platform::SeamStatus& desktopAccess);

// Reads `fd` in 64 KiB pieces and hands every line to the JSON-RPC handler,
// on the calling thread and one more that take turns (MCPReaderRelay);
// `atEnd` runs when the input ends or fails. Returns after it, once a call
// still running on either thread has finished.
void readStandardInput(int fd, MCPServer& server, const std::function<void()>& atEnd,
                       std::size_t lineCap = MCPLineReader::maximumLineBytes);

}  // namespace qivra::mcp::MCPServerMain
