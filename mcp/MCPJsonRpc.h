#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "mcp/MCPServer.h"

namespace qivra::mcp {

inline constexpr std::string_view protocolVersion = "2024-11-05";
inline constexpr std::string_view serverName = "QivraProMCP";
inline constexpr std::string_view serverVersion = "1.0.0";

namespace JsonRpcError {
inline constexpr int parseError = -32700;
inline constexpr int unknownMethod = -32601;
inline constexpr int invalidParams = -32602;
inline constexpr int internalError = -32603;
inline constexpr int authenticationRequired = -32001;
}  // namespace JsonRpcError

// Objects and arrays nested deeper than this are refused as parse errors, so
// no later step (copying, writing) recurses without bound.
inline constexpr int maximumJsonDepth = 256;

// Answers one trimmed, non-blank input line: at once on the calling (reader)
// thread, or, for an admitted tools/call, later from the scheduler. Never
// throws; notifications get no answer.
void handleLine(std::string_view line, MCPServer& server);

// A -32700 response without id, "Parse error: " + detail.
void sendParseError(std::string_view detail, MCPServer& server);

// The response text: compact JSON {jsonrpc, id?, member: payload}. Bytes that
// are not UTF-8 are replaced; if the response still cannot be written, a
// fixed -32603 text stands in for it.
std::string responseEnvelope(const std::optional<nlohmann::json>& id, std::string_view member,
                             nlohmann::json payload);

// Parses one message; nullopt when it is not JSON or nests too deeply.
std::optional<nlohmann::json> parseMessage(std::string_view line);

// The initialize payload; adopts the client's name for the audit (unless the
// agent named itself) and re-checks the token while tool calls are refused.
// `params` may be null.
nlohmann::json initializeResult(const nlohmann::json* params, MCPServer& server);
// {"tools": the server's catalogue followed by the product tools: the
// running application's list, else the built-in copy}.
nlohmann::json toolsListResult(const MCPServer& server);

}  // namespace qivra::mcp
