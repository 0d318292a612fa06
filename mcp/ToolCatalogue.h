#pragma once

#include <nlohmann/json.hpp>

namespace qivra::mcp {

// The server's own 43 tools as tools/list announces them, in their fixed
// order: {name, description, inputSchema} each. Built anew on every call.
nlohmann::json toolCatalogue();

}  // namespace qivra::mcp
