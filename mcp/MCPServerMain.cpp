#include "mcp/MCPServerMain.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "mcp/MCPReaderRelay.h"
#include "mcp/MCPSetupMode.h"

namespace qivra::mcp::MCPServerMain {
namespace {

// How long the last diagnostic lines may take on the way out.
constexpr platform::Duration finalLogLimit = platform::seconds(1.0);
// Audit lines get longer: several servers appending to one file under load
// can leave thousands queued, and each answered call must keep its line.
constexpr platform::Duration finalAuditLimit = platform::seconds(10.0);

// What the desktop tools can reach: the accessibility bus as it answers now.
platform::SeamStatus desktopAccessStatus(const ToolSeams& seams) {
    if (!seams.accessibility)
        return {false, false, "This build of QivraProMCP has no accessibility backend."};
    return seams.accessibility->status();
}

// The end of input: the client has gone, so the calls waiting for the
// user's approval are withdrawn (their prompts close) and get their audit
// lines; what is queued for the client is written, the children of the
// tools are ended, and the process exits without waiting for other running
// tool calls (nor unwinding the objects their threads still use).
[[noreturn]] void shutDown(MCPServer& server, MCPApprovalClient& approvals) {
    if (approvals.withdrawAll() > 0) server.calls.awaitNone(finalAuditLimit);
    // A call hands its audit lines over only as it ends, after its answer:
    // take them now, before the answers go out, so that no answered call
    // loses its line to the exit; then write them all before leaving, as
    // the process ends without running destructors.
    server.context.audit.handOverHeldLines();
    server.output.drain();
    server.context.audit.flush(finalAuditLimit);
    platform::ThreadWorkers sleeper;
    server.children.terminateAll(sleeper);
    server.diagnostics.flush(finalLogLimit);
    _exit(0);
}

}  // namespace

void logStartup(MCPServer& server, const platform::SeamStatus& desktopAccess) {
    server.logDiagnostic(
        "QivraProMCP server v1.0.0 starting (reader thread + background tool executor)...");
    const auto check = server.toolCallFlag.authenticateFromEnvironment();
    if (check == MCPToolCallFlag::Check::accepted)
        server.logDiagnostic("✅ MCP auth token accepted from QIVRA_MCP_TOKEN.");
    else
        server.logDiagnostic(MCPToolCallFlag::refusalMessage(check, /*atStart=*/true));
    if (desktopAccess.usable()) {
        server.logDiagnostic("✅ Accessibility permission granted.");
    } else {
        server.logDiagnostic(
            "⚠️  Accessibility permission NOT granted. Keyboard/mouse/screen tools will fail.");
        server.logDiagnostic("   " + desktopAccess.message);
    }
}

void readStandardInput(int fd, MCPServer& server, const std::function<void()>& atEnd,
                       std::size_t lineCap) {
    MCPReaderRelay relay(fd, server, lineCap);
    server.scheduler.useRunner(&relay);
    relay.run(atEnd);
    server.scheduler.useRunner(nullptr);
}

ServerObjects::ServerObjects(platform::AppPaths appPaths, std::optional<std::string> agentName)
    : paths(std::move(appPaths)),
      diagnostics(clock, STDERR_FILENO),
      approvals(paths),
      policy({paths, steady, approvals,
              [this](std::string_view warning) { diagnostics.logDiagnostic(warning); }}),
      identity(std::move(agentName)),
      audit(paths, identity, clock, ::getpid(),
            [this](const std::optional<std::string>& failure) {
                diagnostics.logDiagnostic(auditWriteNotice(failure));
                approvals.reportAuditWrite(failure);
            }),
      bridge(paths, sleeper, steady) {}

std::optional<std::string> agentNameFromEnvironment() {
    const char* agentName = std::getenv("QIVRA_AGENT_NAME");  // set but empty still names
    return agentName != nullptr ? std::optional<std::string>(agentName) : std::nullopt;
}

void runStdioServer(ServerObjects& objects, ToolSeams seams,
                    const std::function<void()>& mainLoop) {
    auto* server =
        new MCPServer({platform::processEnvironment(), objects.paths, objects.diagnostics,
                       objects.policy, objects.identity, objects.audit, objects.approvals,
                       [&objects] { return objects.bridge.probeStatus(); }, objects.sleeper,
                       &objects.bridge, seams});
    logStartup(*server, desktopAccessStatus(seams));
    std::thread reader([server, &objects] {
        readStandardInput(STDIN_FILENO, *server,
                          [server, &objects] { shutDown(*server, objects.approvals); });
    });
    if (mainLoop) mainLoop();
    reader.join();  // the reader ends the process
    std::abort();
}

int runSetupMode(platform::SpeechPermissionProbe& probe) {
    platform::ThreadWorkers sleeper;
    return runPermissionSetup(std::cout, probe, sleeper);
}

}  // namespace qivra::mcp::MCPServerMain
