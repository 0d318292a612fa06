#include "mcp/MCPJsonRpc.h"

#include "engine/protocol/BridgeToolDefinitions.h"
#include "mcp/ToolCatalogue.h"

namespace qivra::mcp {
namespace {

// The member `key` of `object`, or null when `object` is null, is not an
// object or lacks the member. `Json` is nlohmann::json, const or not.
template <class Json>
Json* member(Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

// The member `key` when it is of the wanted kind.
template <class Json>
Json* stringMember(Json* object, std::string_view key) {
    auto* value = member(object, key);
    return value != nullptr && value->is_string() ? value : nullptr;
}

template <class Json>
Json* objectMember(Json* object, std::string_view key) {
    auto* value = member(object, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

nlohmann::json errorPayload(int code, std::string message) {
    return {{"code", code}, {"message", std::move(message)}};
}

void answer(MCPServer& server, const std::optional<nlohmann::json>& id, std::string_view member,
            nlohmann::json payload) {
    server.sendResponse(responseEnvelope(id, member, std::move(payload)));
}

void answerError(MCPServer& server, const std::optional<nlohmann::json>& id, int code,
                 std::string message) {
    answer(server, id, "error", errorPayload(code, std::move(message)));
}

// "← method", "← tools/call name(a, b)", "← ?" or "← (unparsed, N bytes)".
// Argument values never appear.
void logRequest(std::string_view line, const nlohmann::json* message, MCPServer& server) {
    if (message == nullptr || !message->is_object()) {
        server.logDiagnostic("← (unparsed, " + std::to_string(line.size()) + " bytes)");
        return;
    }
    const auto* method = stringMember(message, "method");
    if (method == nullptr) {
        server.logDiagnostic("← ?");
        return;
    }
    const auto* params = objectMember(message, "params");
    const auto* tool = stringMember(params, "name");
    if (*method != "tools/call" || tool == nullptr) {
        server.logDiagnostic("← " + method->get<std::string>());
        return;
    }
    std::string text = "← tools/call " + tool->get<std::string>() + "(";
    if (const auto* arguments = objectMember(params, "arguments")) {
        // Object keys are kept sorted in plain string order.
        bool first = true;
        for (const auto& [key, value] : arguments->items()) {
            if (!first) text += ", ";
            text += key;
            first = false;
        }
    }
    server.logDiagnostic(text + ")");
}

// `params` gives up its arguments: a megabyte of text is moved, not copied.
void handleToolCall(const std::optional<nlohmann::json>& id, nlohmann::json* params,
                    MCPServer& server) {
    // The flag is tested before the parameters: an unauthenticated call
    // learns nothing about its arguments.
    if (!server.toolCallFlag.isToolCallAuthorized()) {
        answerError(server, id, JsonRpcError::authenticationRequired,
                    "Authentication required: set QIVRA_MCP_TOKEN (min 16 chars) in the MCP "
                    "client env");
        return;
    }
    const auto* name = stringMember(params, "name");
    if (name == nullptr) {
        answerError(server, id, JsonRpcError::invalidParams, "Invalid params: missing tool name");
        return;
    }
    auto tool = name->get<std::string>();
    auto* given = objectMember(params, "arguments");
    nlohmann::json arguments = given != nullptr ? std::move(*given) : nlohmann::json::object();
    server.scheduler.submit(tool, [&server, id, tool, arguments = std::move(arguments)] {
        const CallsInFlight::Call running(server.calls);  // ends after the batch
        const MCPAuditLog::Batch afterAnswer(server.context.audit);
        answer(server, id, "result", server.executeToolCall(tool, arguments));
    });
}

}  // namespace

void sendParseError(std::string_view detail, MCPServer& server) {
    answerError(server, std::nullopt, JsonRpcError::parseError,
                "Parse error: " + std::string(detail));
}

nlohmann::json initializeResult(const nlohmann::json* params, MCPServer& server) {
    if (const auto* name = stringMember(objectMember(params, "clientInfo"), "name"))
        server.context.identity.adoptClientName(name->get_ref<const std::string&>());
    if (!server.toolCallFlag.isToolCallAuthorized()) {
        const auto check = server.toolCallFlag.authenticateFromEnvironment();
        if (check != MCPToolCallFlag::Check::accepted)
            server.logDiagnostic(MCPToolCallFlag::refusalMessage(check, /*atStart=*/false));
    }
    return {{"protocolVersion", protocolVersion},
            {"capabilities", {{"tools", nlohmann::json::object()}}},
            {"serverInfo", {{"name", serverName}, {"version", serverVersion}}}};
}

nlohmann::json toolsListResult(const MCPServer& server) {
    nlohmann::json tools = toolCatalogue();
    std::optional<nlohmann::json> live;
    if (server.context.bridge != nullptr)
        live =
            server.context.bridge->liveBridgeToolDefinitions(server.context.identity.currentName());
    // While the application does not answer, its shortcuts program is not
    // known: the "shortcuts_" tools are left out (their calls fail anyway).
    for (const auto& definition :
         live ? *live : withoutSystemShortcutTools(builtInBridgeToolDefinitions()))
        tools.push_back(definition);
    return {{"tools", std::move(tools)}};
}

void handleLine(std::string_view line, MCPServer& server) {
    auto message = parseMessage(line);
    nlohmann::json* parsed = message ? &*message : nullptr;
    logRequest(line, parsed, server);
    const auto* method = stringMember(parsed, "method");
    if (method == nullptr) {
        answerError(server, std::nullopt, JsonRpcError::parseError, "Parse error");
        return;
    }
    std::optional<nlohmann::json> id;
    if (const auto* given = member(parsed, "id")) id = *given;  // null is echoed as null
    auto* params = objectMember(parsed, "params");

    const auto& name = method->get_ref<const std::string&>();
    if (name == "initialize") {
        answer(server, id, "result", initializeResult(params, server));
    } else if (name == "tools/list") {
        answer(server, id, "result", toolsListResult(server));
    } else if (name == "ping") {
        answer(server, id, "result", nlohmann::json::object());
    } else if (name == "tools/call") {
        handleToolCall(id, params, server);
    } else if (!name.starts_with("notifications/")) {
        answerError(server, id, JsonRpcError::unknownMethod, "Unknown method: " + name);
    }
}

}  // namespace qivra::mcp
