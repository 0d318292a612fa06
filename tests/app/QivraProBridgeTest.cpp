// An agent builds a hotkey shortcut through QivraProMCP and the running
// qivra-pro's shortcut bridge; the user then presses it on the X display,
// and the agent runs it too.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include <X11/keysym.h>
#include "platform/files/AtomicFile.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using nlohmann::json;

// What the agent script printed for `phase`.
json agent(const std::filesystem::path& home, const std::string& token, const std::string& phase) {
    const std::string output = testing::commandOutput(
        "node '" + testing::inSourceTree(QIVRA_CONFORMANCE).string() + "/bridge-agent.mjs' '" +
        testing::inBuildTree(QIVRA_PRO_MCP).string() + "' '" + (home / "data").string() + "' '" +
        token + "' " + phase);
    return json::parse(output, nullptr, false);
}

TEST(QivraProBridgeTest, AnAgentMakesAHotkeyThatTheUserPresses) {
    ASSERT_EQ(
        std::system(
            ("'" + testing::inSourceTree(QIVRA_CONFORMANCE).string() + "/ensure-sdk'").c_str()),
        0);
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    std::filesystem::create_directories(home.path() / "data/qivra-pro/mcp");
    platform::writeFileAtomically(home.path() / "data/qivra-pro/mcp/mcp-policy.json",
                                  R"({"globalLevel":"permissive","tools":{}})", 0600);
    const auto app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{});
    const auto bridgeSocket = home.path() / "data/qivra-pro/mcp/mcp-bridge.sock";
    ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(bridgeSocket); }));
    std::string token = testing::commandOutput(
        "XDG_DATA_HOME='" + (home.path() / "data").string() + "' QIVRA_PLATFORM= '" +
        testing::inBuildTree(QIVRA_PRO).string() + "' --mcp-token");
    while (!token.empty() && token.back() == '\n')
        token.pop_back();
    ASSERT_FALSE(token.empty());

    const json authored = agent(home.path(), token, "author");
    ASSERT_TRUE(authored.is_object()) << "the agent failed";
    EXPECT_NE(authored["runDescription"].get<std::string>().find("By default the external MCP"),
              std::string::npos)
        << "tools/list shows the application's own texts";
    EXPECT_TRUE(authored["listed"].contains("count"));
    EXPECT_EQ(authored["hotkey"]["saved"], true);
    const auto stored = DataStore::decodeDocument(
        platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) / "DataStore.json")
            .value_or("{}"));
    const auto shortcut = std::find_if(stored.shortcuts.begin(), stored.shortcuts.end(),
                                       [](const Shortcut& s) { return s.name == "Signature"; });
    ASSERT_NE(shortcut, stored.shortcuts.end());
    ASSERT_EQ(shortcut->actions.size(), 1u);
    ASSERT_EQ(shortcut->launchers.size(), 1u);
    const auto launcher = stored.launcher(shortcut->launchers[0].launcherID);
    ASSERT_TRUE(launcher);
    EXPECT_EQ(std::get<HotkeyTrigger>(launcher->trigger).modifiers, 0x180000u);

    testing::XTestKeys user;
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(desktop.textOnce("Best regards"), "Best regards") << app->activityLog();

    const json ran = agent(home.path(), token, "run");
    ASSERT_TRUE(ran.is_object()) << "the agent failed";
    EXPECT_EQ(ran["run"]["status"], "completed") << ran.dump();
    EXPECT_EQ(desktop.textOnce("Best regardsBest regards"), "Best regardsBest regards");
}

}  // namespace
}  // namespace qivra
