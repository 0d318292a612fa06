// qivra-pro issues the MCP client token: kept in the desktop's keyring, its
// digest beside the policy for the MCP server, printed by --mcp-token.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "mcp/MCPClientToken.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/SecretStoreFactory.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

// The standard output of `command` run by the shell.
std::string outputOf(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[256];
    while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

TEST(QivraProMCPToken, IsIssuedIntoTheKeyringAndPrintedForClients) {
    testing::TempFolder home;
    testing::GnomeKeyring keyring(home.path() / "keyring");
    const auto digestFile = home.path() / "data/qivra-pro/mcp/mcp-token.sha256";
    {
        testing::QivraPro app(testing::inBuildTree(QIVRA_PRO), home.path(),
                              {"DISPLAY=", "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY="});
        ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(digestFile); }));
        app.process().stop();
    }
    const auto digest = platform::readWholeFile(digestFile).value_or("");
    struct stat info {};
    ::stat(digestFile.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0600);

    const auto secrets = platform::makeSecretStore(platform::Backend::Linux);
    const auto stored = secrets->read("com.halvane.qivrapro", "mcp-client-token");
    ASSERT_TRUE(stored.ok()) << stored.message;
    EXPECT_EQ(stored.secret.size(), 64u);
    EXPECT_EQ(mcp::MCPClientToken::sha256Hex(stored.secret), digest);

    const std::string printed =
        outputOf("XDG_DATA_HOME='" + (home.path() / "data").string() + "' QIVRA_PLATFORM= '" +
                 testing::inBuildTree(QIVRA_PRO).string() + "' --mcp-token");
    EXPECT_EQ(printed, stored.secret + "\n");
}

}  // namespace
}  // namespace qivra
