#include "mcp/MCPServerMain.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <system_error>
#include <thread>
#include <vector>

#include "mcp/MCPJsonRpc.h"
#include "mcp/MCPSetupMode.h"
#include "platform/time/ThreadWorkers.h"

namespace qivra::mcp::MCPServerMain {
namespace {

// How long the last diagnostic lines may take on the way out.
constexpr platform::Duration finalLogLimit = platform::seconds(1.0);

// Until the desktop tools arrive, nothing in this program can reach the
// screen, keyboard or mouse.
platform::SeamStatus desktopAccessStatus() {
    return {false, false, "Desktop tools are not part of this build of QivraProMCP yet."};
}

// The end of input: what is queued for the client is written, the children
// of the tools are ended, and the process exits without waiting for running
// tool calls (nor unwinding the objects their threads still use).
[[noreturn]] void shutDown(MCPServer& server) {
    server.output.drain();
    platform::ThreadWorkers sleeper;
    server.children.terminateAll(sleeper);
    server.diagnostics.flush(finalLogLimit);
    _exit(0);
}

}  // namespace

void logStartup(MCPServer& server, const platform::SeamStatus& desktopAccess) {
    server.logDiagnostic(
        "QivraProMCP server v1.0.0 starting (reader thread + background tool executor)...");
    if (server.toolCallFlag.authenticateFromEnvironment())
        server.logDiagnostic("✅ MCP auth token accepted from QIVRA_MCP_TOKEN.");
    else
        server.logDiagnostic(
            "⚠️  Set QIVRA_MCP_TOKEN (min 16 chars) in your MCP client env to enable "
            "tools/call.");
    if (desktopAccess.usable()) {
        server.logDiagnostic("✅ Accessibility permission granted.");
    } else {
        server.logDiagnostic(
            "⚠️  Accessibility permission NOT granted. Keyboard/mouse/screen tools will fail.");
        server.logDiagnostic("   " + desktopAccess.message);
    }
}

void readStandardInput(int fd, MCPServer& server, std::size_t lineCap) {
    MCPLineReader reader([&](std::string_view line) { handleLine(line, server); },
                         [&] {
                             const auto cap = std::to_string(lineCap);
                             server.logDiagnostic("⚠️  stdin line exceeds " + cap +
                                                  " bytes without a newline — dropping it.");
                             sendParseError("Line exceeds " + cap + " bytes", server);
                         },
                         lineCap);
    std::vector<char> buffer(MCPLineReader::readSize);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            reader.consume({buffer.data(), static_cast<std::size_t>(n)});
        } else if (n == 0) {
            server.logDiagnostic("stdin closed, shutting down.");
            return;
        } else if (errno == EAGAIN) {
            // A non-blocking descriptor: wait for input rather than spin.
            pollfd ready{fd, POLLIN, 0};
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            server.logDiagnostic("stdin read failed (" + std::system_category().message(errno) +
                                 "), shutting down.");
            return;
        }
    }
}

void runStdioServer() {
    static const platform::SystemClock clock;
    // Lives until the process exits: tool calls may still be running then.
    auto* server = new MCPServer(platform::processEnvironment(), clock);
    logStartup(*server, desktopAccessStatus());
    std::thread reader([server] {
        nameCurrentThread("qivra.mcp.stdin-reader");
        readStandardInput(STDIN_FILENO, *server);
        shutDown(*server);
    });
    reader.join();  // the reader ends the process
    std::abort();
}

int runSetupMode() {
    LinuxSetupProbe probe;
    platform::ThreadWorkers sleeper;
    return runPermissionSetup(std::cout, probe, sleeper);
}

}  // namespace qivra::mcp::MCPServerMain
