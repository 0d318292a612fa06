#pragma once

#include <mutex>

#include "platform/Environment.h"

namespace qivra::mcp {

// Whether this server may run tool calls: set once QIVRA_MCP_TOKEN holds at
// least 16 characters, and never cleared. The token's value is only
// measured: it is not stored, compared or logged.
class MCPToolCallFlag {
public:
    static constexpr std::size_t minimumTokenLength = 16;

    explicit MCPToolCallFlag(platform::Environment environment);

    // Reads the environment anew; sets the flag and returns true when the
    // token is long enough, else returns false and leaves the flag alone.
    bool authenticateFromEnvironment();
    bool isToolCallAuthorized() const;

private:
    const platform::Environment environment_;
    mutable std::mutex mutex_;
    bool authorized_ = false;
};

}  // namespace qivra::mcp
