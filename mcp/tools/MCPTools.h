#pragma once

#include <optional>
#include <string>

#include "mcp/ToolResults.h"
#include "mcp/tools/AgentMailTool.h"
#include "mcp/tools/ShellSessionTool.h"
#include "mcp/tools/ShellTool.h"

namespace qivra::mcp {

struct MCPServerContext;
class MCPChildProcesses;

// The tool objects of one server and the names they answer to.
class MCPTools {
public:
    MCPTools(const MCPServerContext& context, MCPChildProcesses& children);

    // The result of the tool `name`, or nothing when none of these is it.
    std::optional<ToolResult> call(const std::string& name, const ToolArguments& arguments);

private:
    ShellTool shell_;
    ShellSessionTool sessions_;
    AgentMailTool mail_;
};

}  // namespace qivra::mcp
