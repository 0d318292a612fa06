#pragma once

#include <filesystem>
#include <string>

#include "mcp/MCPClientToken.h"
#include "platform/files/AtomicFile.h"

namespace qivra::testing {

// What a test server's support folder holds for its client: the digest of
// `token` as Qivra Pro issues it, and a policy that lets every tool run
// without asking.
inline void admitClientToEveryTool(const std::filesystem::path& support, const std::string& token) {
    std::filesystem::create_directories(support);
    platform::writeFileAtomically(support / "mcp-token.sha256",
                                  mcp::MCPClientToken::sha256Hex(token));
    platform::writeFileAtomically(support / "mcp-policy.json",
                                  R"({"globalLevel":"permissive","tools":{}})");
}

}  // namespace qivra::testing
