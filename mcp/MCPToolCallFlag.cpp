#include "mcp/MCPToolCallFlag.h"

#include "mcp/MCPClientToken.h"
#include "mcp/Utf8Text.h"
#include "platform/files/AtomicFile.h"
#include "platform/secrets/ConstantTime.h"

namespace qivra::mcp {

MCPToolCallFlag::MCPToolCallFlag(platform::Environment environment,
                                 std::filesystem::path digestFile)
    : environment_(std::move(environment)), digestFile_(std::move(digestFile)) {}

MCPToolCallFlag::Check MCPToolCallFlag::authenticateFromEnvironment() {
    const auto token = environment_("QIVRA_MCP_TOKEN");
    if (!token || characterCount(*token) < minimumTokenLength) return Check::unsetOrShort;
    const auto issued = platform::readWholeFile(digestFile_);
    if (!issued) return Check::notIssued;
    if (!platform::equalsInConstantTime(MCPClientToken::sha256Hex(*token), trimWhitespace(*issued)))
        return Check::mismatch;
    std::lock_guard lock(mutex_);
    authorized_ = true;
    return Check::accepted;
}

bool MCPToolCallFlag::isToolCallAuthorized() const {
    std::lock_guard lock(mutex_);
    return authorized_;
}

std::string MCPToolCallFlag::refusalMessage(Check check, bool atStart) {
    switch (check) {
        case Check::unsetOrShort:
            return atStart ? "⚠️  Set QIVRA_MCP_TOKEN (min 16 chars) in your MCP client env to "
                             "enable tools/call."
                           : "⚠️  QIVRA_MCP_TOKEN not set or too short — tools/call will be "
                             "rejected until configured.";
        case Check::mismatch:
            return "⚠️  QIVRA_MCP_TOKEN does not match the token issued by Qivra Pro — "
                   "tools/call "
                   "will be rejected until configured.";
        case Check::notIssued:
            return "⚠️  No MCP token issued yet — start Qivra Pro once; tools/call will be "
                   "rejected until configured.";
        case Check::accepted:
            break;
    }
    return {};
}

}  // namespace qivra::mcp
