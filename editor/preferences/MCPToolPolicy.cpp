#include "editor/preferences/MCPToolPolicy.h"

#include <algorithm>

#include "engine/remote/MCPToolDefaults.h"

namespace qivra::editor {

namespace {

constexpr std::string_view accessRaw[] = {"always", "ask", "deny"};
constexpr std::string_view securityRaw[] = {"permissive", "balanced", "strict", "lockdown"};
constexpr std::string_view securityNames[] = {"Permissive", "Balanced", "Strict", "Lockdown"};
constexpr std::string_view securitySummaries[] = {
    "AI can use all tools freely", "Safe tools allowed, risky tools ask",
    "All tools require permission", "All tools blocked"};

}  // namespace

std::string_view rawValue(MCPAccessLevel level) {
    return accessRaw[static_cast<int>(level)];
}

std::optional<MCPAccessLevel> accessLevelNamed(std::string_view raw) {
    for (const auto level : allAccessLevels)
        if (rawValue(level) == raw) return level;
    return std::nullopt;
}

void to_json(Json& json, MCPAccessLevel level) {
    json = std::string(rawValue(level));
}

void from_json(const Json& json, MCPAccessLevel& level) {
    const auto raw = coding::decodeValue<std::string>(json);
    const auto named = accessLevelNamed(raw);
    if (!named) throw DecodingError("", "unknown access level \"" + raw + "\"");
    level = *named;
}

void to_json(Json& json, const MCPToolPermission& permission) {
    json = {{"toolName", permission.toolName},
            {"description", permission.description},
            {"category", permission.category},
            {"accessLevel", permission.accessLevel}};
}

void from_json(const Json& json, MCPToolPermission& permission) {
    coding::expectObject(json);
    permission.toolName = coding::required<std::string>(json, "toolName");
    permission.description = coding::required<std::string>(json, "description");
    permission.category = coding::required<std::string>(json, "category");
    permission.accessLevel = coding::required<MCPAccessLevel>(json, "accessLevel");
}

std::string_view rawValue(SecurityLevel level) {
    return securityRaw[static_cast<int>(level)];
}

std::optional<SecurityLevel> securityLevelNamed(std::string_view raw) {
    for (const auto level : allSecurityLevels)
        if (rawValue(level) == raw) return level;
    return std::nullopt;
}

std::string_view displayName(SecurityLevel level) {
    return securityNames[static_cast<int>(level)];
}

std::string_view levelSummary(SecurityLevel level) {
    return securitySummaries[static_cast<int>(level)];
}

const std::vector<MCPToolPermission>& builtInTools() {
    static const std::vector<MCPToolPermission> tools = [] {
        std::vector<MCPToolPermission> all;
        for (const auto& tool : remote::listedMCPTools())
            all.push_back({std::string(tool.toolName), std::string(tool.description),
                           std::string(tool.category),
                           tool.alwaysByDefault ? MCPAccessLevel::always : MCPAccessLevel::ask});
        return all;
    }();
    return tools;
}

MCPAccessLevel levelUnder(SecurityLevel level, std::string_view toolName) {
    switch (level) {
        case SecurityLevel::permissive:
            return MCPAccessLevel::always;
        case SecurityLevel::strict:
            return MCPAccessLevel::ask;
        case SecurityLevel::lockdown:
            return MCPAccessLevel::deny;
        case SecurityLevel::balanced:
            break;
    }
    const auto& tools = builtInTools();
    const auto found = std::find_if(tools.begin(), tools.end(),
                                    [&](const auto& tool) { return tool.toolName == toolName; });
    return found == tools.end() ? MCPAccessLevel::ask : found->accessLevel;
}

const std::vector<std::string>& categoryOrder() {
    static const std::vector<std::string> order{"Observe", "Interact", "System", "Speech", "Qivra"};
    return order;
}

}  // namespace qivra::editor
