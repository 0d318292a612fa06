#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/json/Coding.h"

namespace qivra::editor {

// A tool's level in mcp-policy.json. Levels are read exactly: "Always" is
// not "always".
enum class MCPAccessLevel { always, ask, deny };
inline constexpr MCPAccessLevel allAccessLevels[] = {MCPAccessLevel::always, MCPAccessLevel::ask,
                                                     MCPAccessLevel::deny};
std::string_view rawValue(MCPAccessLevel level);
std::optional<MCPAccessLevel> accessLevelNamed(std::string_view raw);
void to_json(Json& json, MCPAccessLevel level);
void from_json(const Json& json, MCPAccessLevel& level);

// One MCP tool as the security views list it.
struct MCPToolPermission {
    std::string toolName;
    std::string description;
    std::string category;  // "Observe", "Interact", "System", "Speech" or "Qivra"
    MCPAccessLevel accessLevel = MCPAccessLevel::ask;
    bool operator==(const MCPToolPermission&) const = default;
};
void to_json(Json& json, const MCPToolPermission& permission);
void from_json(const Json& json, MCPToolPermission& permission);

// The global preset, stored as `globalLevel`.
enum class SecurityLevel { permissive, balanced, strict, lockdown };
inline constexpr SecurityLevel allSecurityLevels[] = {
    SecurityLevel::permissive, SecurityLevel::balanced, SecurityLevel::strict,
    SecurityLevel::lockdown};
std::string_view rawValue(SecurityLevel level);
std::optional<SecurityLevel> securityLevelNamed(std::string_view raw);
// "Permissive", "Balanced", "Strict", "Lockdown".
std::string_view displayName(SecurityLevel level);
// One line saying what the preset lets agents do.
std::string_view levelSummary(SecurityLevel level);

// The 54 built-in MCP tools, each at its default level (21 "always", the
// rest "ask"), in the order the views list them: remote::listedMCPTools,
// the table the MCP server's defaults also come from.
const std::vector<MCPToolPermission>& builtInTools();
// The level `level` gives `toolName`: its default under balanced, and
// "ask" there for a name outside the table.
MCPAccessLevel levelUnder(SecurityLevel level, std::string_view toolName);

// The categories in the order the tool list shows them.
const std::vector<std::string>& categoryOrder();

}  // namespace qivra::editor
