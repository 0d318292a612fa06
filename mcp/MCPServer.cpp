#include "mcp/MCPServer.h"

#include <set>

#include "mcp/ToolCatalogue.h"

namespace qivra::mcp {
namespace {

// Names of the server's own tools and of the product tools it passes on.
bool isKnownTool(std::string_view name) {
    static const std::set<std::string, std::less<>> catalogueNames = [] {
        std::set<std::string, std::less<>> names;
        for (const auto& entry : toolCatalogue())
            names.insert(entry["name"].get<std::string>());
        return names;
    }();
    return catalogueNames.contains(name) || name.starts_with("qivra_") ||
           name.starts_with("shortcuts_");
}

}  // namespace

MCPServer::MCPServer(platform::Environment environment, const platform::Clock& clock, int outputFd,
                     int diagnosticFd)
    : diagnostics(clock, diagnosticFd), toolCallFlag(std::move(environment)), output(outputFd) {}

void MCPServer::logDiagnostic(std::string_view message) {
    diagnostics.logDiagnostic(message);
}

void MCPServer::sendResponse(std::string response) {
    logDiagnostic("→ (" + std::to_string(response.size()) + " bytes)");
    output.writeLine(std::move(response));
}

ToolResult MCPServer::executeToolCall(const std::string& name, const ToolArguments&) {
    // The tools themselves, their policy and the bridge to the application
    // are not part of this build: say so instead of pretending.
    if (isKnownTool(name))
        return toolErrorResult(
            "Tool '" + name + "' is not available yet in this build of QivraProMCP", "TOOL_FAILED");
    return toolErrorResult("Unknown tool: " + name, "UNKNOWN_TOOL");
}

}  // namespace qivra::mcp
