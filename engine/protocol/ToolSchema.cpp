#include "engine/protocol/ToolSchema.h"

namespace qivra::mcp {

nlohmann::json propertySchema(std::string_view type) {
    return {{"type", type}};
}

nlohmann::json propertySchema(std::string_view type, std::string_view description) {
    return {{"type", type}, {"description", description}};
}

nlohmann::json toolDefinition(std::string name, std::string description,
                              std::vector<SchemaProperty> properties,
                              std::vector<std::string> required, EmptyRequired emptyRequired) {
    nlohmann::json schema = {{"type", "object"}, {"properties", nlohmann::json::object()}};
    for (auto& [argument, argumentSchema] : properties)
        schema["properties"][argument] = std::move(argumentSchema);
    if (!required.empty() || emptyRequired == EmptyRequired::listed)
        schema["required"] = std::move(required);
    return {{"name", std::move(name)},
            {"description", std::move(description)},
            {"inputSchema", std::move(schema)}};
}

}  // namespace qivra::mcp
