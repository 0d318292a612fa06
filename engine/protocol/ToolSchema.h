#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qivra::mcp {

// Building blocks of the tool definitions that tools/list announces.

// One argument: its name and its schema.
using SchemaProperty = std::pair<std::string, nlohmann::json>;

// {"type": type} and {"type": type, "description": description}.
nlohmann::json propertySchema(std::string_view type);
nlohmann::json propertySchema(std::string_view type, std::string_view description);

// Whether an input schema lists "required" when no argument is required:
// the server's catalogue always does, the bridge definitions never do.
enum class EmptyRequired { listed, omitted };

// {"name", "description", "inputSchema": {"type": "object", "properties",
// "required"}}.
nlohmann::json toolDefinition(std::string name, std::string description,
                              std::vector<SchemaProperty> properties,
                              std::vector<std::string> required, EmptyRequired emptyRequired);

}  // namespace qivra::mcp
