#pragma once

// The approval protocol's two lines, shared by the application's approval
// service and the MCP server's approval client: one compact JSON object per
// line, the request from the client, the reply from the service.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/json/Coding.h"

namespace qivra::remote {

// The names of the approval files in the support folder.
inline constexpr const char* approvalSocketName = "mcp-approval.sock";
inline constexpr const char* approvalPidName = "mcp-approval.pid";

// A tool call that needs the user's consent: the tool, a one-line summary,
// and the names (never the values) of its arguments.
struct MCPApprovalRequest {
    std::string tool;
    std::string summary;
    std::vector<std::string> argKeys;
};
void to_json(Json& json, const MCPApprovalRequest& request);
void from_json(const Json& json, MCPApprovalRequest& request);

struct MCPApprovalResponse {
    bool approved = false;
    std::string reason;
};
void to_json(Json& json, const MCPApprovalResponse& response);
void from_json(const Json& json, MCPApprovalResponse& response);

// A message line's JSON text as the record, or nothing when it is not one:
// not UTF-8, not JSON, nested too deep, a member missing or of another type.
// Members it does not know are ignored.
template <class Message>
std::optional<Message> decodeMessage(std::string_view text) {
    try {
        return coding::decodeValue<Message>(coding::parseJson(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The reply line: compact JSON and one line feed.
std::string encodeResponseLine(const MCPApprovalResponse& response);

}  // namespace qivra::remote
