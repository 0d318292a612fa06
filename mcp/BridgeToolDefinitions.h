#pragma once

#include <nlohmann/json.hpp>

namespace qivra::mcp {

// The server's own copy of the seventeen product tools ("qivra_" and
// "shortcuts_"), announced when the running application cannot give its
// list. Built once, on first use.
const nlohmann::json& builtInBridgeToolDefinitions();

// The Creator's Note argument of the built-in copy: eleven string members
// without descriptions.
const nlohmann::json& creatorNoteSchema();

}  // namespace qivra::mcp
