#include "engine/remote/MCPApprovalMessages.h"

namespace qivra::remote {

void to_json(Json& json, const MCPApprovalRequest& request) {
    json = {{"tool", request.tool}, {"summary", request.summary}, {"argKeys", request.argKeys}};
}

void from_json(const Json& json, MCPApprovalRequest& request) {
    coding::expectObject(json);
    request.tool = coding::required<std::string>(json, "tool");
    request.summary = coding::required<std::string>(json, "summary");
    request.argKeys = coding::required<std::vector<std::string>>(json, "argKeys");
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
