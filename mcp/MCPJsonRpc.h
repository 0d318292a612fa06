#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/protocol/JsonRpcFraming.h"
#include "mcp/MCPServer.h"
#include "platform/ProductVersion.h"

namespace qivra::mcp {

inline constexpr std::string_view protocolVersion = "2024-11-05";
inline constexpr std::string_view serverName = "QivraProMCP";
inline constexpr std::string_view serverVersion = productVersion;

// Answers one trimmed, non-blank input line: at once on the calling (reader)
// thread, or, for an admitted tools/call, later from the scheduler. Never
// throws; notifications get no answer.
void handleLine(std::string_view line, MCPServer& server);

// A -32700 response without id, "Parse error: " + detail.
void sendParseError(std::string_view detail, MCPServer& server);

// The initialize payload; adopts the client's name for the audit (unless the
// agent named itself) and re-checks the token while tool calls are refused.
// `params` may be null.
nlohmann::json initializeResult(const nlohmann::json* params, MCPServer& server);
// {"tools": the server's catalogue followed by the product tools: the
// running application's list, else the built-in copy}.
nlohmann::json toolsListResult(const MCPServer& server);

}  // namespace qivra::mcp
