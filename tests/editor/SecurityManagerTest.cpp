// The MCP tool policy and the audit log as the editor keeps them, over real
// files in a fresh support folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "mcp/MCPPolicy.h"
#include "tests/editor/SecurityFixture.h"
#include "tests/mcp/MCPServerRig.h"

namespace qivra::editor {
namespace {

using testing::SecurityFixture;

class SecurityManagerTest : public SecurityFixture {
protected:
    MCPAccessLevel levelOf(const std::string& tool) {
        const auto& tools = manager().permissions();
        const auto found = std::find_if(tools.begin(), tools.end(),
                                        [&](const auto& entry) { return entry.toolName == tool; });
        EXPECT_NE(found, tools.end()) << tool;
        return found == tools.end() ? MCPAccessLevel::deny : found->accessLevel;
    }
    std::size_t countAt(MCPAccessLevel level) {
        const auto& tools = manager().permissions();
        return static_cast<std::size_t>(
            std::count_if(tools.begin(), tools.end(),
                          [&](const auto& tool) { return tool.accessLevel == level; }));
    }
};

TEST_F(SecurityManagerTest, WithoutAFileItIsBalancedAndTheFirstChangeWritesEveryTool) {
    EXPECT_EQ(manager().globalSecurityLevel(), SecurityLevel::balanced);
    ASSERT_EQ(manager().permissions().size(), 54u);
    EXPECT_EQ(manager().permissions(), builtInTools());
    EXPECT_EQ(countAt(MCPAccessLevel::always), 18u);
    EXPECT_EQ(countAt(MCPAccessLevel::ask), 36u);
    EXPECT_FALSE(std::filesystem::exists(policyFile())) << "reading writes nothing";

    manager().setToolLevel("click", MCPAccessLevel::deny);
    const Json stored = storedPolicy();
    EXPECT_EQ(stored["globalLevel"], "balanced");
    ASSERT_EQ(stored["tools"].size(), 54u);
    EXPECT_EQ(stored["tools"]["click"], "deny");
    EXPECT_EQ(stored["tools"]["screenshot"], "always");
    EXPECT_EQ(stored["tools"]["run_shell"], "ask");
    EXPECT_FALSE(stored.contains("rateLimitPerMinute"));
    EXPECT_FALSE(stored.contains("exemptAlwaysFromRateLimit"));
    EXPECT_TRUE(alerts.shown().empty());
}

// The MCP server on the same folder applies the level the view shows for
// every tool: with no policy file yet, and once the balanced preset is saved.
TEST_F(SecurityManagerTest, TheServerAppliesTheLevelsTheViewShowsBeforeAndAfterTheFirstSave) {
    testing::ScriptedApprover approver;
    testing::ManualMonotonicClock steady;
    const mcp::MCPPolicy server{{paths(), steady, approver, {}}};
    const auto agree = [&](const std::string& when) {
        for (const auto& tool : manager().permissions())
            EXPECT_EQ(server.effectiveLevel(tool.toolName), rawValue(tool.accessLevel))
                << when << ": " << tool.toolName;
    };
    agree("no file");
    manager().applyLevel(SecurityLevel::balanced);
    ASSERT_TRUE(std::filesystem::exists(policyFile()));
    agree("balanced saved");
    EXPECT_EQ(server.effectiveLevel("ping"), "always") << "a read-only tool the view does not list";
}

TEST_F(SecurityManagerTest, UnknownToolsAndTheRateFieldsAreIgnoredOnLoadAndKeptByEverySave) {
    writePolicy(R"({"globalLevel":"strict","tools":{"future_tool":"deny","click":"always"},
                    "rateLimitPerMinute":30,"exemptAlwaysFromRateLimit":true})");
    EXPECT_EQ(manager().globalSecurityLevel(), SecurityLevel::strict);
    EXPECT_EQ(levelOf("click"), MCPAccessLevel::always);
    EXPECT_EQ(levelOf("type_text"), MCPAccessLevel::ask) << "an unnamed tool keeps its default";
    EXPECT_EQ(manager().permissions().size(), 54u) << "no entry for the unknown tool";

    const auto saves = {
        +[](SecurityManager& security) {
            security.setToolLevel("type_text", MCPAccessLevel::deny);
        },
        +[](SecurityManager& security) { security.applyLevel(SecurityLevel::lockdown); },
        +[](SecurityManager& security) { security.savePolicy(); }};
    for (const auto save : saves) {
        save(manager());
        const Json stored = storedPolicy();
        EXPECT_EQ(stored["tools"]["future_tool"], "deny");
        EXPECT_EQ(stored["tools"].size(), 55u);
        EXPECT_EQ(stored["rateLimitPerMinute"], 30);
        EXPECT_EQ(stored["exemptAlwaysFromRateLimit"], true);
    }
}

TEST_F(SecurityManagerTest, LevelsAreReadExactly) {
    manager().applyLevel(SecurityLevel::strict);
    writePolicy(R"({"globalLevel":"Balanced","tools":{"click":"Always","type_text":"never",
                    "press_key":"deny","screenshot":" ask"}})");
    manager().reload();
    EXPECT_EQ(manager().globalSecurityLevel(), SecurityLevel::strict) << "the level held stays";
    EXPECT_EQ(levelOf("click"), MCPAccessLevel::ask) << "skipped: its default after a reload";
    EXPECT_EQ(levelOf("type_text"), MCPAccessLevel::ask);
    EXPECT_EQ(levelOf("screenshot"), MCPAccessLevel::always);
    EXPECT_EQ(levelOf("press_key"), MCPAccessLevel::deny);
}

TEST_F(SecurityManagerTest, LockdownDeniesEveryToolAndBalancedThenRestoresTheDefaults) {
    manager().setToolLevel("run_shell", MCPAccessLevel::always);
    manager().setToolLevel("screenshot", MCPAccessLevel::deny);
    manager().applyLevel(SecurityLevel::lockdown);
    Json stored = storedPolicy();
    EXPECT_EQ(stored["globalLevel"], "lockdown");
    ASSERT_EQ(stored["tools"].size(), 54u);
    for (const auto& [tool, level] : stored["tools"].items())
        EXPECT_EQ(level, "deny") << tool;
    EXPECT_EQ(countAt(MCPAccessLevel::deny), 54u);

    manager().applyLevel(SecurityLevel::balanced);
    EXPECT_EQ(manager().permissions(), builtInTools()) << "not the single-tool choices before";
    stored = storedPolicy();
    EXPECT_EQ(stored["globalLevel"], "balanced");
    EXPECT_EQ(stored["tools"]["run_shell"], "ask");
    EXPECT_EQ(stored["tools"]["screenshot"], "always");

    const std::vector<std::pair<SecurityLevel, MCPAccessLevel>> uniform{
        {SecurityLevel::permissive, MCPAccessLevel::always},
        {SecurityLevel::strict, MCPAccessLevel::ask}};
    for (const auto& [level, every] : uniform) {
        manager().applyLevel(level);
        EXPECT_EQ(countAt(every), 54u) << rawValue(level);
        EXPECT_EQ(storedPolicy()["globalLevel"], std::string(rawValue(level)));
    }
}

TEST_F(SecurityManagerTest, AFailedSaveIsShownAndTheLevelsInEffectComeBack) {
    // The support folder cannot be made: a file stands where it belongs.
    std::filesystem::create_directories(paths().supportFolder().parent_path());
    platform::writeFileAtomically(paths().supportFolder(), "in the way");
    manager().applyLevel(SecurityLevel::lockdown);

    const auto shown = alerts.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "The MCP policy could not be saved: Not a directory");
    EXPECT_EQ(manager().permissions(), builtInTools()) << "the pickers show what is in effect";
    EXPECT_EQ(manager().globalSecurityLevel(), SecurityLevel::balanced)
        << "without a file the server applies balanced";
}

TEST_F(SecurityManagerTest, AnUnreadablePolicyIsKeptAsideBeforeANewOneIsWritten) {
    const std::string handEdited = R"({"globalLevel":"strict","tools":{"click":"deny"},)"
                                   R"("rateLimitPerMinute":12)";  // cut short
    writePolicy(handEdited);
    EXPECT_EQ(manager().globalSecurityLevel(), SecurityLevel::balanced) << "nothing applied";
    manager().setToolLevel("click", MCPAccessLevel::always);

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(paths().supportFolder()))
        if (entry.path().filename().string().starts_with("mcp-policy.undecodable-"))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(platform::readWholeFile(aside[0]), handEdited);
    EXPECT_EQ(storedPolicy()["tools"]["click"], "always");
    const auto shown = alerts.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "The MCP policy file could not be read.");
    EXPECT_NE(shown[0].text.find(aside[0].string()), std::string::npos) << shown[0].text;
}

TEST_F(SecurityManagerTest, TheAuditListHoldsTheLast500ParsedLinesNewestFirst) {
    std::string text;
    for (int i = 0; i < 790; ++i)
        text += auditLine("tool" + std::to_string(i), "allowed");
    for (int i = 0; i < 10; ++i)
        text += "not json " + std::to_string(i) + "\n";
    writeAudit(text);
    manager().loadAuditLog();
    const auto& entries = manager().auditLog();
    ASSERT_EQ(entries.size(), 490u);
    EXPECT_EQ(entries.front().toolName, "tool789");
    EXPECT_EQ(entries.back().toolName, "tool300");
    EXPECT_NE(entries[0].id, entries[1].id);
}

TEST_F(SecurityManagerTest, AMissingAuditFileKeepsTheListAndClearingDeletesOnlyTheCurrentFile) {
    writeAudit(auditLine("click", "denied"));
    platform::writeFileAtomically(paths().supportFolder() / "mcp-audit.1.jsonl",
                                  auditLine("older", "allowed"));
    manager().reload();
    ASSERT_EQ(manager().auditLog().size(), 1u);

    std::filesystem::remove(auditFile());
    manager().reload();
    EXPECT_EQ(manager().auditLog().size(), 1u) << "a missing file leaves the list";

    manager().clearAuditLog();
    EXPECT_TRUE(manager().auditLog().empty());
    EXPECT_TRUE(std::filesystem::exists(paths().supportFolder() / "mcp-audit.1.jsonl"));
    manager().clearAuditLog();  // no file: nothing else happens
    EXPECT_FALSE(std::filesystem::exists(auditFile()));
    EXPECT_TRUE(alerts.shown().empty());

    writeAudit(auditLine("type_text", "allowed"));
    manager().reload();
    ASSERT_EQ(manager().auditLog().size(), 1u) << "the next call shows again";
    EXPECT_EQ(manager().auditLog()[0].toolName, "type_text");
}

}  // namespace
}  // namespace qivra::editor
