#include "mcp/MCPToolCallFlag.h"

#include "mcp/Utf8Text.h"

namespace qivra::mcp {

MCPToolCallFlag::MCPToolCallFlag(platform::Environment environment)
    : environment_(std::move(environment)) {}

bool MCPToolCallFlag::authenticateFromEnvironment() {
    const auto token = environment_("QIVRA_MCP_TOKEN");
    if (!token || characterCount(*token) < minimumTokenLength) return false;
    std::lock_guard lock(mutex_);
    authorized_ = true;
    return true;
}

bool MCPToolCallFlag::isToolCallAuthorized() const {
    std::lock_guard lock(mutex_);
    return authorized_;
}

}  // namespace qivra::mcp
