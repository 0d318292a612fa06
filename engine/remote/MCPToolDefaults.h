#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

namespace qivra::remote {

// One MCP tool as the permission table holds it.
struct MCPToolDefault {
    std::string_view toolName;
    std::string_view description;
    std::string_view category;  // "Observe", "Interact", "System", "Speech" or "Qivra"
    // "always" when true, else "ask"; no tool starts at "deny".
    bool alwaysByDefault = false;
};

// The one table of default tool levels, which the application's security
// views and the MCP server both read, so the level a view shows for a tool
// with no policy file is the level the server applies.
//
// The 54 tools the security views list, in their order; 18 start at
// "always" and the balanced preset gives each its level back. Reading the
// clipboard, listening and speaking ask first: the clipboard often holds a
// password, and the microphone hears the room.
std::span<const MCPToolDefault> listedMCPTools();
// Every tool at "always" while the policy file names it not: the listed
// ones at "always" and the server's read-only tools the views do not list
// (ping, the permission check, the voice and input-device lists).
const std::set<std::string, std::less<>>& defaultAlwaysMCPTools();

}  // namespace qivra::remote
