#include "mcp/MCPToolExecutor.h"

namespace qivra::mcp {

MCPToolCallResult::MCPToolCallResult(ToolResult result) : raw(std::move(result)) {
    if (!raw.is_object()) return;
    if (const auto content = raw.find("content"); content != raw.end() && content->is_array() &&
                                                  !content->empty() &&
                                                  content->front().is_object()) {
        const auto& item = content->front();
        if (const auto value = item.find("text"); value != item.end() && value->is_string())
            text = value->get<std::string>();
    }
    if (const auto flag = raw.find("isError"); flag != raw.end()) isError = *flag == true;
    if (const auto value = raw.find("code"); value != raw.end() && value->is_string())
        code = value->get<std::string>();
}

// Its writer has no descriptor: in-process results go back to the caller.
MCPToolExecutor::MCPToolExecutor(MCPServerContext context) : server_(std::move(context), -1) {}

MCPToolCallResult MCPToolExecutor::callTool(
    const std::string& name, const ToolArguments& arguments,
    const std::optional<std::set<std::string>>& allowedTools) {
    if (allowedTools && !allowedTools->contains(name))
        return MCPToolCallResult(
            toolErrorResult("Tool '" + name + "' is not allowed for this caller", "POLICY_DENIED"));
    return MCPToolCallResult(server_.executeToolCall(name, arguments));
}

}  // namespace qivra::mcp
