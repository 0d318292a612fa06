#pragma once

#include <cstddef>
#include <functional>

#include "mcp/MCPLineReader.h"
#include "mcp/MCPServer.h"
#include "platform/Backend.h"

namespace qivra::mcp::MCPServerMain {

// Serves MCP on standard input and output until the input ends, then exits
// the process with status 0, with the tools' seams the program chose. The
// input is read on a thread of its own; the calling (main) thread runs
// `mainLoop` when one is given (the program's event loop, which the tools
// may hop to), else waits. Never returns.
[[noreturn]] void runStdioServer(ToolSeams seams, const std::function<void()>& mainLoop = {});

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
