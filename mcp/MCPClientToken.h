#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/QivraKeychain.h"
#include "platform/paths/AppPaths.h"

namespace qivra::mcp {

// The token MCP clients pass the server in QIVRA_MCP_TOKEN. Qivra Pro makes
// it once and keeps it in the keyring; beside the policy it writes only the
// token's SHA-256 (mcp-token.sha256), which the server compares with the
// SHA-256 of what its client passed. The token itself is never logged or
// written to a file.
namespace MCPClientToken {

inline constexpr std::string_view digestFileName = "mcp-token.sha256";

// mcp-token.sha256 in the support folder.
std::filesystem::path digestFile(const platform::AppPaths& paths);
// 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view text);

struct Issued {
    std::optional<std::string> token;
    std::string problem;  // why there is none, fit for the log
};

// The stored token, or a new one (32 random bytes as 64 hexadecimal digits)
// that is stored first; the digest file is brought up to date (0600,
// atomic). A failing keyring makes no token and writes no digest. Blocks on
// the keyring: never call it on the main thread.
Issued ensureIssued(QivraKeychain& keychain, const platform::AppPaths& paths);

}  // namespace MCPClientToken

}  // namespace qivra::mcp
