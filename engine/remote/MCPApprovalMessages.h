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

// One argument as the prompt shows it: its name and its value as text,
// secrets already masked and long values cut (see approvalArguments).
struct MCPApprovalArgument {
    std::string name;
    std::string value;
};

// A tool call that needs the user's consent: the tool, a one-line summary,
// the names of its arguments, the client's name as it introduced itself
// (empty when it gave none) and the arguments as shown to the user.
struct MCPApprovalRequest {
    std::string tool;
    std::string summary;
    std::vector<std::string> argKeys;
    std::string client = {};
    std::vector<MCPApprovalArgument> arguments = {};
};
void to_json(Json& json, const MCPApprovalRequest& request);
void from_json(const Json& json, MCPApprovalRequest& request);

struct MCPApprovalResponse {
    bool approved = false;
    std::string reason;
};
void to_json(Json& json, const MCPApprovalResponse& response);
void from_json(const Json& json, MCPApprovalResponse& response);

// The arguments of a tool call as the prompt may show them, in name order:
// values of secret-looking names masked, secrets in other texts masked, and
// each value cut to `approvalValueLimit` characters with an ellipsis. The
// masking happens before the request leaves the MCP server.
inline constexpr std::size_t approvalValueLimit = 200;
std::vector<MCPApprovalArgument> approvalArguments(const Json& arguments);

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
