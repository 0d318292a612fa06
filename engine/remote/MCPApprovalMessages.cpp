#include "engine/remote/MCPApprovalMessages.h"

#include <stdexcept>

#include "engine/DebugLog.h"

namespace qivra::remote {

namespace {

Json encodedArguments(const std::vector<MCPApprovalArgument>& arguments) {
    Json encoded = Json::array();
    for (const auto& argument : arguments)
        encoded.push_back({{"name", argument.name}, {"value", argument.value}});
    return encoded;
}

// The member `key` as a list of arguments; none when absent or null.
std::vector<MCPApprovalArgument> decodedArguments(const Json& json, const char* key) {
    std::vector<MCPApprovalArgument> decoded;
    const auto arguments = json.find(key);
    if (arguments == json.end() || arguments->is_null()) return decoded;
    if (!arguments->is_array()) throw std::invalid_argument(std::string(key) + ": not an array");
    for (const auto& argument : *arguments) {
        coding::expectObject(argument);
        decoded.push_back({coding::required<std::string>(argument, "name"),
                           coding::required<std::string>(argument, "value")});
    }
    return decoded;
}

}  // namespace

void to_json(Json& json, const MCPApprovalRequest& request) {
    json = {{"tool", request.tool},
            {"summary", request.summary},
            {"argKeys", request.argKeys},
            {"client", request.client},
            {"arguments", encodedArguments(request.arguments)}};
    if (request.steps.empty()) return;
    Json steps = Json::array();
    for (const auto& step : request.steps)
        steps.push_back({{"tool", step.tool}, {"arguments", encodedArguments(step.arguments)}});
    json["steps"] = std::move(steps);
}

void from_json(const Json& json, MCPApprovalRequest& request) {
    coding::expectObject(json);
    request.tool = coding::required<std::string>(json, "tool");
    request.summary = coding::required<std::string>(json, "summary");
    request.argKeys = coding::required<std::vector<std::string>>(json, "argKeys");
    // A server from before clients were named sends neither.
    request.client = coding::ifPresent<std::string>(json, "client").value_or("");
    request.arguments = decodedArguments(json, "arguments");
    request.steps.clear();
    if (const auto steps = json.find("steps"); steps != json.end() && !steps->is_null()) {
        if (!steps->is_array()) throw std::invalid_argument("steps: not an array");
        for (const auto& step : *steps) {
            coding::expectObject(step);
            request.steps.push_back(
                {coding::required<std::string>(step, "tool"), decodedArguments(step, "arguments")});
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
        shown.push_back({name, DebugLog::isSensitiveKey(name) ? DebugLog::mask(text)
                                                              : DebugLog::redactSecrets(text)});
    }
    return shown;
}

std::vector<MCPApprovalStep> approvalSteps(const Json& steps) {
    std::vector<MCPApprovalStep> shown;
    if (!steps.is_array()) return shown;
    for (const auto& step : steps) {
        MCPApprovalStep entry;
        if (step.is_object()) {
            if (const auto tool = step.find("tool"); tool != step.end() && tool->is_string())
                entry.tool = tool->get<std::string>();
            if (const auto args = step.find("args"); args != step.end())
                entry.arguments = approvalArguments(*args);
        }
        shown.push_back(std::move(entry));
    }
    return shown;
}

void to_json(Json& json, const MCPAuditWriteReport& report) {
    json = {{"auditWriteFailure", report.failure ? Json(*report.failure) : Json(nullptr)}};
}

void from_json(const Json& json, MCPAuditWriteReport& report) {
    coding::expectObject(json);
    const auto failure = json.find("auditWriteFailure");
    if (failure == json.end()) throw std::invalid_argument("auditWriteFailure: missing");
    report.failure = failure->is_null() ? std::nullopt : std::optional(failure->get<std::string>());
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
