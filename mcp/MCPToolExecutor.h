#pragma once

#include <optional>
#include <set>
#include <string>

#include "mcp/MCPServer.h"

namespace qivra::mcp {

// A tool result as typed fields, the whole result kept in `raw`.
struct MCPToolCallResult {
    explicit MCPToolCallResult(ToolResult raw);

    std::optional<std::string> text;  // the first content item's text
    bool isError = false;
    std::optional<std::string> code;
    ToolResult raw;
};

// Calls the MCP tools from inside the application (the coach), through the
// same pipeline as a client's tools/call: policy, approval, rate limit and
// audit apply alike; the token flag, the scheduler and the writer do not.
// `callTool` runs on the caller's thread and blocks it for the whole call;
// callers on several threads run at once.
class MCPToolExecutor {
public:
    // `context` is the process's (one policy and one audit for all).
    explicit MCPToolExecutor(MCPServerContext context);

    // A name outside `allowedTools`, when given, is refused before any policy
    // decision and without an audit line; an empty set allows nothing.
    MCPToolCallResult callTool(
        const std::string& name, const ToolArguments& arguments,
        const std::optional<std::set<std::string>>& allowedTools = std::nullopt);

private:
    MCPServer server_;
};

}  // namespace qivra::mcp
