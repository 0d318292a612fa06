#include "mcp/MCPClientToken.h"

#include <gtest/gtest.h>

#include <regex>

#include "mcp/MCPToolCallFlag.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/mcp/MCPServerRig.h"

namespace qivra::mcp {
namespace {

using testing::ServerRig;

TEST(MCPClientToken, IsMadeOnceKeptInTheKeyringAndOnlyItsDigestOnDisk) {
    EXPECT_EQ(MCPClientToken::sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    ServerRig rig;
    platform::SimulatedSecretStore secrets;
    QivraKeychain keychain(secrets);
    const auto issued = MCPClientToken::ensureIssued(keychain, rig.paths);
    ASSERT_TRUE(issued.token);
    EXPECT_EQ(issued.problem, "");
    EXPECT_TRUE(std::regex_match(*issued.token, std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(secrets.item("com.halvane.qivrapro", "mcp-client-token"), issued.token);
    const auto digestFile = MCPClientToken::digestFile(rig.paths);
    EXPECT_EQ(platform::readWholeFile(digestFile), MCPClientToken::sha256Hex(*issued.token));
    EXPECT_EQ(testing::fileMode(digestFile), 0600);
    // Kept, and a lost digest is written again.
    std::filesystem::remove(digestFile);
    EXPECT_EQ(MCPClientToken::ensureIssued(keychain, rig.paths).token, issued.token);
    EXPECT_EQ(platform::readWholeFile(digestFile), MCPClientToken::sha256Hex(*issued.token));
}

TEST(MCPClientToken, AFailingKeyringMakesNoTokenAndSaysWhy) {
    ServerRig rig;
    platform::SimulatedSecretStore secrets;
    secrets.setFailing(true);
    QivraKeychain keychain(secrets);
    const auto issued = MCPClientToken::ensureIssued(keychain, rig.paths);
    EXPECT_FALSE(issued.token);
    EXPECT_EQ(issued.problem, platform::SimulatedSecretStore::failureMessage);
    EXPECT_FALSE(std::filesystem::exists(MCPClientToken::digestFile(rig.paths)));
}

TEST(MCPToolCallFlag, AdmitsOnlyTheIssuedToken) {
    using Check = MCPToolCallFlag::Check;
    ServerRig rig;
    const std::string token = "the-issued-token-0123456789";
    const auto digestFile = MCPClientToken::digestFile(rig.paths);
    struct Case {
        std::optional<std::string> value;
        bool digest;
        Check check;
    };
    const Case cases[] = {
        {std::nullopt, true, Check::unsetOrShort},
        {"ééééééééééééééé", true, Check::unsetOrShort},  // 15 characters
        {"the-issued-token-0123456780", true, Check::mismatch},
        {token, false, Check::notIssued},
        {token, true, Check::accepted},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(digestFile);
        if (c.digest) {
            rig.paths.ensureSocketFolder();
            platform::writeFileAtomically(digestFile, MCPClientToken::sha256Hex(token));
        }
        MCPToolCallFlag flag([&](std::string_view) { return c.value; }, digestFile);
        EXPECT_EQ(flag.authenticateFromEnvironment(), c.check) << c.value.value_or("unset");
        EXPECT_EQ(flag.isToolCallAuthorized(), c.check == Check::accepted);
        if (c.check != Check::accepted) continue;
        // Once admitted it stays so, whatever the digest says later.
        platform::writeFileAtomically(digestFile, MCPClientToken::sha256Hex("another"));
        EXPECT_EQ(flag.authenticateFromEnvironment(), Check::mismatch);
        EXPECT_TRUE(flag.isToolCallAuthorized());
    }
    EXPECT_EQ(
        MCPToolCallFlag::refusalMessage(Check::mismatch, true),
        "⚠️  QIVRA_MCP_TOKEN does not match the token issued by Qivra Pro — tools/call will "
        "be rejected until configured.");
    EXPECT_EQ(
        MCPToolCallFlag::refusalMessage(Check::notIssued, false),
        "⚠️  No MCP token issued yet — start Qivra Pro once; tools/call will be rejected "
        "until configured.");
}

}  // namespace
}  // namespace qivra::mcp
