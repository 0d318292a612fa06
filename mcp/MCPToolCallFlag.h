#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/Environment.h"

namespace qivra::mcp {

// Whether this server may run tool calls: set once QIVRA_MCP_TOKEN holds at
// least 16 characters and its SHA-256 is the digest Qivra Pro wrote when it
// issued the token, and never cleared. The value itself is never stored or
// logged; the digests are compared in constant time.
class MCPToolCallFlag {
public:
    static constexpr std::size_t minimumTokenLength = 16;

    // Why the last check did or did not set the flag.
    enum class Check { accepted, unsetOrShort, mismatch, notIssued };

    MCPToolCallFlag(platform::Environment environment, std::filesystem::path digestFile);

    // Reads the environment and the digest file anew; sets the flag when
    // the token is accepted, else leaves it alone.
    Check authenticateFromEnvironment();
    bool isToolCallAuthorized() const;

    // The diagnostic line for a refused check; `atStart` picks the start-up
    // wording for an unset or short token.
    static std::string refusalMessage(Check check, bool atStart);

private:
    const platform::Environment environment_;
    const std::filesystem::path digestFile_;
    mutable std::mutex mutex_;
    bool authorized_ = false;
};

}  // namespace qivra::mcp
