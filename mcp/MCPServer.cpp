#include "mcp/MCPServer.h"

#include "mcp/MCPClientToken.h"
#include "mcp/ToolCatalogue.h"
#include "models/json/Fields.h"

namespace qivra::mcp {

namespace {

// The catalogue's tools carried out by tool objects of their own.
bool isCatalogueTool(std::string_view name) {
    static const ToolNameSet names = [] {
        ToolNameSet all;
        for (const auto& entry : toolCatalogue())
            all.insert(entry["name"].get<std::string>());
        return all;
    }();
    return names.contains(name);
}

// A tool whose operation is not part of this build.
ToolResult notAvailable(const std::string& name) {
    return toolErrorResult("Tool '" + name + "' is not available yet in this build of QivraProMCP",
                           "TOOL_FAILED");
}

}  // namespace

std::vector<std::string> argumentNames(const ToolArguments& arguments) {
    std::vector<std::string> names;
    if (!arguments.is_object()) return names;
    for (const auto& [key, value] : arguments.items())  // objects keep their keys sorted
        names.push_back(key);
    return names;
}

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

MCPServer::MCPServer(MCPServerContext serverContext, int outputFd)
    : context(std::move(serverContext)),
      diagnostics(context.diagnostics),
      toolCallFlag(context.environment, MCPClientToken::digestFile(context.paths)),
      tools(context, children),
      output(outputFd) {}

const ToolNameSet& MCPServer::batchableTools() {
    static const ToolNameSet names = {"click",        "click_element",     "type_text",
                                      "press_key",    "mouse_move",        "mouse_drag",
                                      "mouse_scroll", "wait_until",        "sleep",
                                      "find_element", "qivra_run_shortcut"};
    return names;
}

void MCPServer::logDiagnostic(std::string_view message) {
    diagnostics.logDiagnostic(message);
}

void MCPServer::sendResponse(std::string response) {
    const auto size = response.size();
    output.writeLine(std::move(response));
    logDiagnostic("→ (" + std::to_string(size) + " bytes)");
}

ToolResult MCPServer::executeToolCall(const std::string& name, const ToolArguments& arguments) {
    const ToolArguments& given = arguments.is_object() ? arguments : ToolArguments::object();
    const auto names = argumentNames(given);
    auto& policy = context.policy;
    const auto reading = policy.read();  // the file may change between calls, not within one
    remote::MCPApprovalRequest call{name, name + "(" + joinedNames(names) + ")", names,
                                    context.identity.clientName()};
    // Only a prompt shows the arguments: masking the secrets of a large
    // value costs more than many a call, and nobody would see it. Nobody is
    // asked to approve what cannot happen; a denied call is still refused
    // (and audited) as such.
    if (reading.effectiveLevel(name) == "ask") {
        if (const auto reason = cannotAct(name, given))
            return toolErrorResult(*reason, "TOOL_FAILED");
        if (name == "perform_actions")
            if (auto refusal = batchStepsRefusal(given)) return std::move(*refusal);
        showArguments(call, given);
    }
    const auto decision = policy.decide(reading, std::move(call));
    if (!decision.allowed) {
        context.audit.record(name, "denied", decision.code, names);
        return toolErrorResult("Policy denied '" + name + "': " + decision.message,
                               decision.code.value_or("POLICY_DENIED"));
    }
    if (MCPPolicy::rateLimitedTools().contains(name)) {
        const bool exempt =
            name == "boost_rate_limit" ||
            (reading.exemptAlwaysFromRateLimit() && reading.effectiveLevel(name) == "always");
        const int limit = reading.rateLimitPerMinute();
        if (!exempt && !policy.consumeRateLimitSlot(limit)) {
            context.audit.record(name, "rate_limited", "RATE_LIMITED", names);
            return toolErrorResult("Rate limit exceeded for actuating tools (max " +
                                       std::to_string(limit) +
                                       "/min; configurable via rateLimitPerMinute in "
                                       "mcp-policy.json)",
                                   "RATE_LIMITED");
        }
        context.audit.record(name, "allowed", std::nullopt, names);
    }
    return dispatchTool(name, given);
}

ToolResult MCPServer::dispatchTool(const std::string& name, const ToolArguments& arguments) {
    using Operation = ToolResult (MCPServer::*)(const ToolArguments&);
    static const std::map<std::string, Operation, std::less<>> ownTools = {
        {"check_policy", &MCPServer::checkPolicy},
        {"boost_rate_limit", &MCPServer::boostRateLimit},
        {"set_agent_identity", &MCPServer::setAgentIdentity},
        {"perform_actions", &MCPServer::performActions}};
    try {
        if (const auto own = ownTools.find(name); own != ownTools.end())
            return (this->*own->second)(arguments);
        if (auto result = tools.call(name, arguments)) return *result;
        if (isCatalogueTool(name)) return notAvailable(name);
        if (MCPBridgeClient::isBridgeTool(name)) return callBridgeTool(name, arguments);
        return toolErrorResult("Unknown tool: " + name, "UNKNOWN_TOOL");
    } catch (const std::exception& error) {
        return toolErrorResult("Tool '" + name + "' failed: " + error.what(), "TOOL_FAILED");
    }
}

ToolResult MCPServer::callBridgeTool(const std::string& name, const ToolArguments& arguments) {
    if (context.bridge == nullptr) return notAvailable(name);
    const auto outcome = context.bridge->call(name, arguments, context.identity.currentName(), 30);
    if (const auto* failure = std::get_if<MCPBridgeClient::CallError>(&outcome))
        return toolErrorResult("'" + name + "' failed: " + failure->message, failure->code);
    const auto& result = std::get<nlohmann::json>(outcome);
    try {
        return toolTextResult(coding::documentText(result, "bridge result"));
    } catch (const std::exception&) {
        return toolErrorResult("Qivra Pro returned a result that is not JSON-serializable",
                               "QIVRA_BRIDGE_RESPONSE_INVALID");
    }
}

}  // namespace qivra::mcp
