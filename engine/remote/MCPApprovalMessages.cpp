#include "engine/remote/MCPApprovalMessages.h"

#include "engine/DebugLog.h"
#include "platform/text/Graphemes.h"

namespace qivra::remote {

void to_json(Json& json, const MCPApprovalRequest& request) {
    Json arguments = Json::array();
    for (const auto& argument : request.arguments)
        arguments.push_back({{"name", argument.name}, {"value", argument.value}});
    json = {{"tool", request.tool},
            {"summary", request.summary},
            {"argKeys", request.argKeys},
            {"client", request.client},
            {"arguments", std::move(arguments)}};
}

void from_json(const Json& json, MCPApprovalRequest& request) {
    coding::expectObject(json);
    request.tool = coding::required<std::string>(json, "tool");
    request.summary = coding::required<std::string>(json, "summary");
    request.argKeys = coding::required<std::vector<std::string>>(json, "argKeys");
    // A server from before clients were named sends neither.
    request.client = coding::ifPresent<std::string>(json, "client").value_or("");
    request.arguments.clear();
    if (const auto arguments = json.find("arguments");
        arguments != json.end() && !arguments->is_null()) {
        if (!arguments->is_array()) throw std::invalid_argument("arguments: not an array");
        for (const auto& argument : *arguments) {
            coding::expectObject(argument);
            request.arguments.push_back({coding::required<std::string>(argument, "name"),
                                         coding::required<std::string>(argument, "value")});
        }
    }
}

std::vector<MCPApprovalArgument> approvalArguments(const Json& arguments) {
    std::vector<MCPApprovalArgument> shown;
    if (!arguments.is_object()) return shown;
    for (const auto& [name, value] : arguments.items()) {
        const std::string text = value.is_string()
                                     ? value.get<std::string>()
                                     : value.dump(-1, ' ', false, Json::error_handler_t::replace);
        const std::string safe =
            DebugLog::isSensitiveKey(name) ? DebugLog::mask(text) : DebugLog::redactSecrets(text);
        shown.push_back({name, platform::graphemesShortened(safe, approvalValueLimit)});
    }
    return shown;
}

void to_json(Json& json, const MCPApprovalResponse& response) {
    json = {{"approved", response.approved}, {"reason", response.reason}};
}

void from_json(const Json& json, MCPApprovalResponse& response) {
    coding::expectObject(json);
    response.approved = coding::required<bool>(json, "approved");
    response.reason = coding::required<std::string>(json, "reason");
}

std::string encodeResponseLine(const MCPApprovalResponse& response) {
    return Json(response).dump() + "\n";
}

}  // namespace qivra::remote
