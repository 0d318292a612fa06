#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qivra::mcp {

// The JSON-RPC 2.0 framing the MCP server and the application's shortcut
// bridge share: error codes, the nesting bound, reading a message and
// writing a response.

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

// The response text: compact JSON {jsonrpc, id?, member: payload}. Bytes that
// are not UTF-8 are replaced; if the response still cannot be written, a
// fixed -32603 text stands in for it.
std::string responseEnvelope(const std::optional<nlohmann::json>& id, std::string_view member,
                             nlohmann::json payload);

// Parses one message; nullopt when it is not JSON or nests too deeply.
// simdjson reads it where it gives the same value, else nlohmann.
std::optional<nlohmann::json> parseMessage(std::string_view line);
// The same through nlohmann alone, whose readings and refusals are the
// protocol's.
std::optional<nlohmann::json> parseMessageWithNlohmann(std::string_view line);

}  // namespace qivra::mcp
