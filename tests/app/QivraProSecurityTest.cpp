#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/files/AtomicFile.h"
#include "platform/linux/SecretStoreFactory.h"
#include "platform/paths/AppPaths.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// A user locks every MCP tool down in the editor's security area; an MCP
// client (the server program on pipes, with the environment clients pass)
// then calls `click`: it is refused, and the area's audit log shows the
// refusal by itself. AT-SPI names and XTEST only.
TEST(QivraProSecurityTest, LockdownRefusesAClientsClickAndTheAuditLogShowsIt) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const auto app =
        desktop.startQivraPro(QIVRA_PRO, DataStore{}, "qvOpenEditorAtLaunch=true\n",
                              {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    const pid_t pid = app->process().pid();
    const auto paths = platform::AppPaths::rootedAt(home.path());
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;
    const auto shows = [&](const std::string& name, std::optional<AtspiRole> role = std::nullopt) {
        return screenReader.centreOf(pid, name, role).has_value();
    };
    const auto click = [&](const std::string& name, std::optional<AtspiRole> role = std::nullopt) {
        const auto point = screenReader.settledCentreOf(pid, name, role);
        if (point) user.click(point->x, point->y, 1);
        return point.has_value();
    };

    ASSERT_TRUE(click("Security"));
    ASSERT_TRUE(testing::eventually([&] { return shows("MCP Security"); }, 20))
        << "the area shows its view";
    ASSERT_TRUE(click("Level of every tool", ATSPI_ROLE_COMBO_BOX));
    ASSERT_TRUE(click("Lockdown"));
    Json stored;
    ASSERT_TRUE(testing::eventually([&] {
        stored = Json::parse(
            platform::readWholeFile(paths.supportFolder() / "mcp-policy.json").value_or("{}"));
        return stored.value("globalLevel", "") == "lockdown";
    })) << stored.dump();
    ASSERT_EQ(stored["tools"].size(), 54u);
    for (const auto& [tool, level] : stored["tools"].items())
        EXPECT_EQ(level, "deny") << tool;

    // The client: the server program with the token qivra-pro issued.
    ASSERT_TRUE(testing::eventually(
        [&] { return fs::exists(paths.supportFolder() / "mcp-token.sha256"); }));
    const auto token = platform::makeSecretStore(platform::Backend::Linux)
                           ->read("com.halvane.qivrapro", "mcp-client-token");
    ASSERT_TRUE(token.ok()) << token.message;
    const Json initialize = {{"jsonrpc", "2.0"},
                             {"id", 1},
                             {"method", "initialize"},
                             {"params",
                              {{"protocolVersion", "2024-11-05"},
                               {"capabilities", Json::object()},
                               {"clientInfo", {{"name", "test client"}, {"version", "1"}}}}}};
    const Json call = {{"jsonrpc", "2.0"},
                       {"id", 2},
                       {"method", "tools/call"},
                       {"params", {{"name", "click"}, {"arguments", {{"x", 5}, {"y", 5}}}}}};
    const auto run = testing::runProgram(
        QIVRA_PRO_MCP, {},
        {"HOME=" + home.path().string(), "PATH=/usr/bin:/bin",
         "XDG_DATA_HOME=" + (home.path() / "data").string(),
         "XDG_STATE_HOME=" + (home.path() / "state").string(),
         "XDG_CONFIG_HOME=" + (home.path() / "config").string(), "QIVRA_MCP_TOKEN=" + token.secret},
        initialize.dump() + "\n" + call.dump() + "\n");
    const auto refused = run.out.find("\"id\":2");
    ASSERT_NE(refused, std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("POLICY_DENIED", refused), std::string::npos) << run.out;

    // Nobody tells the area: it reads the log every 5 s while it shows (the
    // unit tests hold it to that on virtual time); here the deadline also
    // covers the screen reader's walk of the window on a loaded machine.
    // A row reads "tool, result, parameters"; the call named x and y.
    std::optional<std::string> row;
    EXPECT_TRUE(testing::eventually(
        [&] {
            row = screenReader.nameStartingWith(pid, "click, denied, ");
            return row.has_value();
        },
        10))
        << platform::readWholeFile(paths.supportFolder() / "mcp-audit.jsonl").value_or("no log");
    EXPECT_EQ(row, "click, denied, x, y [POLICY_DENIED]");
    EXPECT_TRUE(shows("denied"));
    EXPECT_TRUE(shows("x, y [POLICY_DENIED]"));
}

}  // namespace
}  // namespace qivra
