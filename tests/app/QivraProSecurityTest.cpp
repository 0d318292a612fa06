#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <nlohmann/json.hpp>

#include "platform/files/AtomicFile.h"
#include "platform/linux/SecretStoreFactory.h"
#include "platform/paths/AppPaths.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// An MCP client (the server program on pipes, with the environment clients
// pass and the token qivra-pro issued) calls `click` once and reads the
// answer before it closes the server's input, as a client does: whether the
// server refused it by the policy.
::testing::AssertionResult clientsClickIsRefused(const fs::path& home) {
    const auto paths = platform::AppPaths::rootedAt(home);
    EXPECT_TRUE(testing::eventually(
        [&] { return fs::exists(paths.supportFolder() / "mcp-token.sha256"); }));
    const auto token = platform::makeSecretStore(platform::Backend::Linux)
                           ->read("com.halvane.qivrapro", "mcp-client-token");
    EXPECT_TRUE(token.ok()) << token.message;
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
    testing::ChildProgram server(
        testing::inBuildTree(QIVRA_PRO_MCP), {},
        {"HOME=" + home.string(), "PATH=/usr/bin:/bin", "XDG_DATA_HOME=" + (home / "data").string(),
         "XDG_STATE_HOME=" + (home / "state").string(),
         "XDG_CONFIG_HOME=" + (home / "config").string(), "QIVRA_MCP_TOKEN=" + token.secret});
    server.send(initialize.dump() + "\n" + call.dump() + "\n");
    const std::string initialized = server.readLine();
    const std::string answer = server.readLine();
    const auto run = server.finish();
    if (answer.find("\"id\":2") == std::string::npos ||
        answer.find("POLICY_DENIED") == std::string::npos)
        return ::testing::AssertionFailure() << initialized << "\n" << answer << "\n" << run.err;
    return ::testing::AssertionSuccess();
}

// qivra-pro on a fresh profile with its editor open, found on the
// accessibility bus.
class QivraProSecurityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.ready());
        app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                    "qvOpenEditorAtLaunch=true\n",
                                    {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
        pid = app->process().pid();
    }

    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus{10};
    std::unique_ptr<testing::QivraPro> app;
    pid_t pid = 0;
};

// Whether mcp-policy.json below `home` holds the lockdown level and every
// one of the 54 tools at "deny"; `stored` is what was read.
::testing::AssertionResult lockedDown(const fs::path& home, Json& stored) {
    stored = Json::parse(platform::readWholeFile(
                             platform::AppPaths::rootedAt(home).supportFolder() / "mcp-policy.json")
                             .value_or("{}"),
                         nullptr, false);
    if (!stored.is_object() || stored.value("globalLevel", "") != "lockdown")
        return ::testing::AssertionFailure() << stored.dump();
    const auto& tools = stored.value("tools", Json::object());
    if (tools.size() != 54u) return ::testing::AssertionFailure() << tools.size() << " tools";
    for (const auto& [tool, level] : tools.items())
        if (level != "deny") return ::testing::AssertionFailure() << tool << " is " << level;
    return ::testing::AssertionSuccess();
}

// A user locks every MCP tool down in the editor's security area; an MCP
// client (the server program on pipes, with the environment clients pass)
// then calls `click`: it is refused, and the area's audit log shows the
// refusal by itself. AT-SPI names and XTEST only.
TEST_F(QivraProSecurityTest, LockdownRefusesAClientsClickAndTheAuditLogShowsIt) {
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
    ASSERT_TRUE(testing::eventually([&] { return lockedDown(home.path(), stored); }))
        << lockedDown(home.path(), stored).message();

    EXPECT_TRUE(clientsClickIsRefused(home.path()));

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

// The same choice made where the Preferences window offers it: the
// Permissions tab's MCP policy picker. A client's call is refused, and the
// picker's way to the per-tool settings opens the editor's security area,
// which lists the refusal.
TEST_F(QivraProSecurityTest, LockdownChosenInThePermissionsTabRefusesAClientsClick) {
    testing::AccessibleUser user;

    ASSERT_TRUE(user.screenReader.settledCentreOf(pid, "Security", std::nullopt))
        << "the editor did not open";
    // Preferences (Ctrl+, in the editor), the Permissions tab.
    user.keys.chord({XK_Control_L, XK_comma});
    ASSERT_TRUE(user.click(pid, "Permissions"));
    // The picker lies below the tab's fold: the user scrolls the tab down.
    std::optional<std::string> row;
    ASSERT_TRUE(testing::eventually(
        [&] { return (row = user.screenReader.nameStartingWith(pid, "Accessibility: ")); }));
    const auto inTab = user.screenReader.settledCentreOf(pid, *row, std::nullopt);
    ASSERT_TRUE(inTab);
    for (int notch = 0; notch < 20; ++notch)
        user.keys.click(inTab->x, inTab->y, 5);
    ASSERT_TRUE(user.click(pid, "MCP policy", ATSPI_ROLE_COMBO_BOX));
    ASSERT_TRUE(user.click(pid, "Lockdown"));
    Json stored;
    ASSERT_TRUE(testing::eventually([&] { return lockedDown(home.path(), stored); }))
        << lockedDown(home.path(), stored).message();

    EXPECT_TRUE(clientsClickIsRefused(home.path()));

    ASSERT_TRUE(user.click(pid, "Per-tool settings and audit log\u2026", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually(
        [&] {
            return user.screenReader.nameStartingWith(pid, "click, denied, ") ==
                   "click, denied, x, y [POLICY_DENIED]";
        },
        10))
        << platform::readWholeFile(platform::AppPaths::rootedAt(home.path()).supportFolder() /
                                   "mcp-audit.jsonl")
               .value_or("no log");
}

}  // namespace
}  // namespace qivra
