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

// A request larger than this is refused unread: the prompt shows every
// argument whole, so a call whose arguments do not fit is not asked about.
inline constexpr std::size_t maxApprovalRequestBytes = 1 << 20;

// One argument as the prompt shows it: its name and its whole value as
// text, secrets already masked (see approvalArguments).
struct MCPApprovalArgument {
    std::string name;
    std::string value;
};

// One step of a batch: its tool (empty when it names none) and its
// arguments as the prompt shows them.
struct MCPApprovalStep {
    std::string tool;
    std::vector<MCPApprovalArgument> arguments;
};

// A tool call that needs the user's consent: the tool, a one-line summary,
// the names of its arguments, the client's name as it introduced itself
// (empty when it gave none), the arguments as shown to the user and, for a
// batch, its steps.
struct MCPApprovalRequest {
    std::string tool;
    std::string summary;
    std::vector<std::string> argKeys;
    std::string client = {};
    std::vector<MCPApprovalArgument> arguments = {};
    std::vector<MCPApprovalStep> steps = {};
};
void to_json(Json& json, const MCPApprovalRequest& request);
void from_json(const Json& json, MCPApprovalRequest& request);

struct MCPApprovalResponse {
    bool approved = false;
    std::string reason;
};
void to_json(Json& json, const MCPApprovalResponse& response);
void from_json(const Json& json, MCPApprovalResponse& response);

// A server's word on its audit lines, sent alone on a connection with no
// reply: why they could not be written, or nothing once they are again.
struct MCPAuditWriteReport {
    std::optional<std::string> failure;
};
void to_json(Json& json, const MCPAuditWriteReport& report);
void from_json(const Json& json, MCPAuditWriteReport& report);

// The arguments of a tool call as the prompt shows them, in name order and
// whole: values of secret-looking names masked, secrets in other texts
// masked. The masking happens before the request leaves the MCP server.
std::vector<MCPApprovalArgument> approvalArguments(const Json& arguments);
// The steps of a batch as the prompt shows them, in order: each object's
// string "tool" and its "args" object (another value counts as none, as the
// batch runs it). Empty when `steps` is not an array.
std::vector<MCPApprovalStep> approvalSteps(const Json& steps);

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
