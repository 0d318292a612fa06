#include "coach-agent/CoachMCPClient.h"

namespace qivra {

CoachMCPClientError CoachMCPClientError::toolNotAllowed(const std::string& tool) {
    return {Kind::toolNotAllowed, "Zov Eziva Agent cannot call '" + tool + "'."};
}

CoachMCPClientError CoachMCPClientError::emptyResponse(const std::string& tool) {
    return {Kind::emptyResponse, "Tool '" + tool + "' returned no text."};
}

CoachMCPClientError CoachMCPClientError::toolFailed(const std::string& message,
                                                    std::optional<std::string> code) {
    const std::string description =
        code ? "Tool failed [" + *code + "]: " + message : "Tool failed: " + message;
    return {Kind::toolFailed, description, std::move(code)};
}

CoachMCPClient::ToolCall CoachMCPClient::through(mcp::MCPToolExecutor& executor) {
    return [&executor](const std::string& tool, const mcp::ToolArguments& arguments,
                       const std::set<std::string>& allowed) {
        return executor.callTool(tool, arguments, allowed);
    };
}

const std::set<std::string>& CoachMCPClient::readOnlyTools() {
    static const std::set<std::string> tools{"read_screen", "find_element", "get_windows",
                                             "list_apps", "get_frontmost_blocker"};
    return tools;
}

const std::set<std::string>& CoachMCPClient::actuationTools() {
    static const std::set<std::string> tools{"click_element", "activate_app", "type_text",
                                             "click_menu"};
    return tools;
}

CoachMCPClient::ToolResponse CoachMCPClient::call(const std::string& tool,
                                                  const mcp::ToolArguments& arguments) {
    if (!readOnlyTools().contains(tool)) throw ClientError::toolNotAllowed(tool);
    auto response = callAllowed(tool, arguments, readOnlyTools());
    std::optional<std::string> appName;
    if (arguments.is_object())
        if (const auto app = arguments.find("app_name"); app != arguments.end() && app->is_string())
            appName = app->get<std::string>();
    trace_.record({clock_.now(), CoachAgentTraceStep::Kind::peek, "Peeked with " + tool, tool,
                   std::move(appName)});
    return response;
}

CoachMCPClient::ToolResponse CoachMCPClient::callActuation(const std::string& tool,
                                                           const mcp::ToolArguments& arguments) {
    if (!actuationTools().contains(tool)) throw ClientError::toolNotAllowed(tool);
    static const auto both = [] {
        auto tools = readOnlyTools();
        tools.insert(actuationTools().begin(), actuationTools().end());
        return tools;
    }();
    return callAllowed(tool, arguments, both);
}

CoachMCPClient::ToolResponse CoachMCPClient::callAllowed(const std::string& tool,
                                                         const mcp::ToolArguments& arguments,
                                                         const std::set<std::string>& allowed) {
    auto result = callTool_(tool, arguments, allowed);
    // A result without text wins over its error flag.
    if (!result.text || result.text->empty()) throw ClientError::emptyResponse(tool);
    if (result.isError) throw ClientError::toolFailed(*result.text, result.code);
    return {tool, std::move(*result.text), false, std::move(result.code)};
}

}  // namespace qivra
