#pragma once

#include <string>

#include "mcp/ToolResults.h"

namespace qivra::mcp {

// The text of a tool result, and the JSON inside it.
inline std::string textOf(const ToolResult& result) {
    return result["content"][0]["text"].get<std::string>();
}
inline nlohmann::json reportOf(const ToolResult& result) {
    return nlohmann::json::parse(textOf(result));
}

}  // namespace qivra::mcp
