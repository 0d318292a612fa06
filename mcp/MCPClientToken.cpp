#include "mcp/MCPClientToken.h"

#include <array>
#include <cstddef>
#include <span>

#include "platform/files/AtomicFile.h"
#include "platform/hash/Sha256.h"
#include "platform/random/SecureRandom.h"

namespace qivra::mcp::MCPClientToken {

namespace {

std::string hex(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace

std::filesystem::path digestFile(const platform::AppPaths& paths) {
    return paths.supportFolder() / digestFileName;
}

std::string sha256Hex(std::string_view text) {
    return platform::sha256Hex(text);
}

Issued ensureIssued(QivraKeychain& keychain, const platform::AppPaths& paths) {
    auto stored = keychain.fetch(QivraKeychain::Account::mcpClientToken);
    if (stored.isFailure()) return {std::nullopt, stored.message};
    std::string token = stored.ok() ? stored.secret : std::string();
    if (token.empty()) {
        std::array<std::byte, 32> bytes{};
        try {
            platform::fillSecureRandom(bytes);
        } catch (const std::exception& error) {
            return {std::nullopt, error.what()};
        }
        token = hex({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
        if (const auto saved = keychain.save(QivraKeychain::Account::mcpClientToken, token);
            !saved.ok())
            return {std::nullopt, saved.message};
    }
    const std::string digest = sha256Hex(token);
    const auto file = digestFile(paths);
    if (platform::readWholeFile(file) != digest) {
        try {
            paths.ensureSocketFolder();
            platform::writeFileAtomically(file, digest, 0600);
        } catch (const std::exception& error) {
            return {token, error.what()};
        }
    }
    return {token, {}};
}

}  // namespace qivra::mcp::MCPClientToken
