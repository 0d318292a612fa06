// The tool call pipeline and what it dispatches to: policy, approval, rate
// limit and audit, the batch tool, and the policy and identity tools.
#include <gtest/gtest.h>

#include <regex>

#include "engine/remote/MCPApprovalPrompt.h"
#include "mcp/MCPJsonRpc.h"
#include "mcp/MCPToolExecutor.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimKeySynth.h"
#include "tests/engine/remote/ApprovalPromptFixtures.h"
#include "tests/mcp/MCPServerRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::ServerRig;

constexpr const char* alwaysClick =
    R"({"globalLevel":"balanced","tools":{"click":"always","type_text":"always"}})";

TEST(MCPToolCallPipeline, ARefusalIsAnErrorResultAndOneAuditLine) {
    ServerRig rig;
    rig.writePolicy(
        R"({"globalLevel":"lockdown","tools":{"click":"Always","find_element":"always"}})");
    EXPECT_EQ(rig.call("screenshot"),
              toolErrorResult("Policy denied 'screenshot': denied by policy", "POLICY_DENIED"));
    EXPECT_EQ(
        rig.call("click", {{"x", 1}}),
        toolErrorResult("Policy denied 'click': unknown policy level 'Always'", "POLICY_DENIED"));
    // An "always" entry beats lockdown: the tool runs (as far as this build has it).
    EXPECT_EQ(ServerRig::textOf(rig.call("find_element")),
              "Error [TOOL_FAILED]: Tool 'find_element' is not available yet in this build of "
              "QivraProMCP");
    const auto lines = testing::splitLines(rig.auditText());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(
        lines[0],
        std::regex(R"(\{"agent":"anonymous","code":"POLICY_DENIED","decision":"denied",)"
                   R"("pid":4242,"tool":"screenshot","ts":"2025-03-04T05:06:07\.089Z"\})")))
        << lines[0];
    EXPECT_EQ(json::parse(lines[1])["args"], json({"x"}));
    EXPECT_EQ(testing::fileMode(rig.audit.fileURL()), 0600);
}

TEST(MCPToolCallPipeline, ActuatingToolsAreCountedAndAudited) {
    ServerRig rig;
    rig.writePolicy(alwaysClick);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(rig.call("click", {{"y", 2}, {"x", 1}})["code"], "TOOL_FAILED");
    const auto refused = rig.call("click", {{"x", 1}});
    EXPECT_EQ(refused, toolErrorResult("Rate limit exceeded for actuating tools (max 30/min; "
                                       "configurable via rateLimitPerMinute in mcp-policy.json)",
                                       "RATE_LIMITED"));
    // Read-only tools are neither counted nor audited.
    EXPECT_EQ(rig.call("screenshot")["code"], "TOOL_FAILED");
    rig.steady.advance(60.001);
    EXPECT_EQ(rig.call("click")["code"], "TOOL_FAILED");  // the refusal took no slot
    const auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0]["decision"], "allowed");
    EXPECT_FALSE(lines[0].contains("code"));
    EXPECT_EQ(lines[0]["args"], json({"x", "y"}));
    EXPECT_EQ(lines[30]["decision"], "rate_limited");
    EXPECT_EQ(lines[30]["code"], "RATE_LIMITED");
    EXPECT_FALSE(lines[31].contains("args"));
}

TEST(MCPToolCallPipeline, TheExemptionHoldsOnlyAtAlways) {
    ServerRig rig;
    rig.writePolicy(
        R"({"globalLevel":"balanced","tools":{"click":"always"},"rateLimitPerMinute":1,"exemptAlwaysFromRateLimit":true})");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rig.call("click")["code"], "TOOL_FAILED");
    rig.scripted.answer = {true, "approved once", "OK"};
    EXPECT_EQ(rig.call("type_text")["code"], "TOOL_FAILED");  // at ask: counted
    EXPECT_EQ(rig.call("type_text")["code"], "RATE_LIMITED");
    // The burst tool is never refused by the limiter, and is audited.
    const auto boost = ServerRig::reportOf(rig.call("boost_rate_limit", {{"seconds", 90}}));
    EXPECT_EQ(boost, (json{{"burst_seconds", 20.0},
                           {"max_burst_seconds", 20.0},
                           {"note",
                            "Unlimited actuations until the burst expires, then the normal 1/min "
                            "budget resumes automatically. Call again to extend."}}));
    EXPECT_EQ(rig.call("type_text")["code"], "TOOL_FAILED");
    EXPECT_EQ(
        ServerRig::reportOf(rig.call("boost_rate_limit", {{"seconds", 0.2}}))["burst_seconds"],
        1.0);
    rig.steady.advance(1.5);
    EXPECT_EQ(rig.call("type_text")["code"], "RATE_LIMITED");
    const auto lines = rig.auditLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const json& line) {
                                return line["tool"] == "boost_rate_limit" &&
                                       line["decision"] == "allowed";
                            }),
              2);
    EXPECT_NE(
        rig.diagnosticText().find("⚡ Rate-limit burst granted: unlimited actuations for 20.0s"),
        std::string::npos);
}

// A call whose seam says it cannot act now (no display, no accessibility
// bus, no microphone) fails at once: nobody is asked to approve it.
TEST(MCPToolCallPipeline, ACallThatCannotRunFailsBeforeAnyoneIsAsked) {
    ServerRig rig;
    const std::string noDisplay = "No X display is available (DISPLAY is unset).";
    platform::SimKeySynth keys{rig.clock};
    keys.setStatus({false, false, noDisplay});
    platform::SimAudioInput microphone;
    microphone.makeUnavailable("No audio input device.");
    platform::SimAccessibility accessibility;
    rig.seams.keys = &keys;
    rig.seams.audioInput = &microphone;
    rig.seams.accessibility = &accessibility;
    const std::pair<const char*, std::string> cases[] = {
        {"type_text", noDisplay},
        {"press_key", noDisplay},
        {"listen", "No audio input device."},
    };
    for (const auto& [tool, reason] : cases)
        EXPECT_EQ(rig.call(tool, {{"text", "x"}, {"key", "c"}}),
                  toolErrorResult(reason, "TOOL_FAILED"))
            << tool;
    const json batch = {
        {"steps",
         json::array({{{"tool", "sleep"}}, {{"tool", "press_key"}, {"args", {{"key", "c"}}}}})}};
    EXPECT_EQ(rig.call("perform_actions", batch),
              toolErrorResult("'press_key' cannot run: " + noDisplay, "TOOL_FAILED"));
    EXPECT_TRUE(rig.scripted.asked.empty());

    // Once it can, it is asked about; so is a tool whose only want is the
    // user's permission, which the tool itself reports.
    keys.setStatus({true, true, {}});
    accessibility.setTrusted(false);
    EXPECT_EQ(rig.call("press_key", {{"key", "c"}})["code"],
              "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING");
    EXPECT_EQ(rig.call("click_element")["code"], "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING");
    EXPECT_EQ(rig.scripted.asked.size(), 2u);
}

TEST(MCPToolCallPipeline, AskingComesFirstEvenForUnknownNames) {
    ServerRig rig;
    EXPECT_EQ(rig.call("click", {{"x", 1}}),
              toolErrorResult("Policy denied 'click': requires approval (Qivra app not running)",
                              "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING"));
    ASSERT_EQ(rig.scripted.asked.size(), 1u);
    EXPECT_EQ(rig.scripted.asked[0].summary, "click(x)");
    rig.scripted.answer = {true, "approved once", "OK"};
    EXPECT_EQ(rig.call("no_such_tool", {{"b", 1}, {"a", 2}}),
              toolErrorResult("Unknown tool: no_such_tool", "UNKNOWN_TOOL"));
    EXPECT_EQ(rig.scripted.asked[1].summary, "no_such_tool(a, b)");
    // Product tools wait for the bridge.
    EXPECT_EQ(ServerRig::textOf(rig.call("qivra_run_shortcut")),
              "Error [TOOL_FAILED]: Tool 'qivra_run_shortcut' is not available yet in this build "
              "of QivraProMCP");
    const auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["code"], "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING");
    EXPECT_EQ(lines[1]["tool"], "qivra_run_shortcut");  // no "allowed" line for the unknown name
}

TEST(MCPToolCallPipeline, CheckPolicyReportsWithoutTakingASlot) {
    ServerRig rig;
    const auto report = ServerRig::reportOf(rig.call("check_policy"));
    EXPECT_EQ(report["levels"].size(), 61u);
    EXPECT_EQ(report["levels"]["ping"], "always");
    EXPECT_EQ(report["levels"]["shortcuts_run"], "ask");
    EXPECT_EQ(report["rate_limit_per_minute"], 30);
    EXPECT_EQ(report["rate_limit_remaining"], 30);
    EXPECT_EQ(report["exempt_always_from_rate_limit"], false);
    EXPECT_EQ(report["burst_seconds_remaining"], 0);
    EXPECT_EQ(report["approval_broker"], (json{{"code", "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING"},
                                               {"reachable", false},
                                               {"status", "Qivra app not running"}}));
    EXPECT_EQ(report["shortcut_bridge"]["status"],
              "Qivra Pro is not running (no shortcut bridge socket)");
    EXPECT_EQ(report["shortcut_bridge"]["code"], "QIVRA_APP_NOT_RUNNING");
    EXPECT_FALSE(report.contains("tool"));

    rig.scripted.status = remote::BridgeStatus::staleSocket;
    rig.policy.grantBurst(5);
    rig.steady.advance(0.26);
    const auto one = ServerRig::reportOf(rig.call("check_policy", {{"tool", "click"}}));
    EXPECT_EQ(one["tool"], "click");
    EXPECT_EQ(one["level"], "ask");
    EXPECT_EQ(one["burst_seconds_remaining"], 4.7);
    EXPECT_EQ(one["approval_broker"]["code"], "APPROVAL_UNAVAILABLE_STALE_SOCKET");
    // A tool that is not a string lists every level.
    EXPECT_EQ(ServerRig::reportOf(rig.call("check_policy", {{"tool", 7}}))["levels"].size(), 61u);
    EXPECT_TRUE(rig.auditText().empty());
}

TEST(MCPToolCallPipeline, TheAgentNamesItself) {
    ServerRig rig;
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one character
    std::string name64;
    for (int i = 0; i < 64; ++i)
        name64 += family;
    EXPECT_EQ(rig.call("set_agent_identity", {{"name", name64 + "x"}}),
              toolErrorResult("Required: name (1–64 chars)", "INVALID_ARGS"));
    for (const json& bad : {json(""), json(5), json(nullptr)})
        EXPECT_EQ(rig.call("set_agent_identity", {{"name", bad}})["code"], "INVALID_ARGS");
    EXPECT_EQ(rig.identity.currentName(), "anonymous");
    EXPECT_EQ(ServerRig::textOf(rig.call("set_agent_identity", {{"name", name64}})),
              "Agent identity set to '" + name64 +
                  "'. It will appear in the audit log for every action and as the default "
                  "'from' on agent-bus messages.");
    // A client's name at initialize no longer replaces it.
    const json params = {{"clientInfo", {{"name", "cursor"}}}};
    initializeResult(&params, rig.server());
    rig.writePolicy(R"({"globalLevel":"lockdown","tools":{}})");
    rig.call("click");
    EXPECT_EQ(rig.auditLines().at(0)["agent"], name64);
}

TEST(MCPToolCallPipeline, TheApprovalNamesTheClientAsItIntroducedItselfWithMaskedArguments) {
    ServerRig rig;
    rig.call("set_agent_identity", {{"name", "night-bot"}});
    const json params = {{"clientInfo", {{"name", "Claude Desktop"}}}};
    initializeResult(&params, rig.server());
    rig.call("type_text", {{"text", "hello"}, {"password", "correct horse"}});
    ASSERT_EQ(rig.scripted.asked.size(), 1u);
    const auto& asked = rig.scripted.asked[0];
    EXPECT_EQ(asked.client, "Claude Desktop");
    ASSERT_EQ(asked.arguments.size(), 2u);
    EXPECT_EQ(asked.arguments[0].name, "password");
    EXPECT_EQ(asked.arguments[0].value, "co\u2026se");
    EXPECT_EQ(asked.arguments[1].name, "text");
    EXPECT_EQ(asked.arguments[1].value, "hello");
}

// A shell script of three lines and 1,000 characters reaches the prompt
// whole, and the prompt shows each of its lines.
TEST(MCPToolCallPipeline, TheApprovalCarriesAMultiLineCommandWhole) {
    ServerRig rig;
    rig.call("run_shell", {{"command", testing::threeLineCommand()}});
    ASSERT_EQ(rig.scripted.asked.size(), 1u);
    const auto& asked = rig.scripted.asked[0];
    ASSERT_EQ(asked.arguments.size(), 1u);
    EXPECT_EQ(asked.arguments[0].value, testing::threeLineCommand());
    const auto details = remote::approvalAlert(asked).details;
    for (const auto& line : testing::commandLines())
        EXPECT_NE(details.find("\n    " + line), std::string::npos) << line;
}

TEST(MCPToolCallPipeline, InitializeAdoptsTheClientsNameUntilOneIsExplicit) {
    ServerRig rig;
    json params = {{"clientInfo", {{"name", "cursor"}}}};
    initializeResult(&params, rig.server());
    EXPECT_EQ(rig.identity.currentName(), "cursor");
    params["clientInfo"]["name"] = "";
    initializeResult(&params, rig.server());
    EXPECT_EQ(rig.identity.currentName(), "cursor");
    params["clientInfo"]["name"] = "claude";
    initializeResult(&params, rig.server());
    EXPECT_EQ(rig.identity.currentName(), "claude");
    MCPAgentIdentity fromEnvironment(std::string(""));
    fromEnvironment.adoptClientName("cursor");
    EXPECT_EQ(fromEnvironment.currentName(), "");
}

TEST(MCPToolCallPipeline, TheExecutorRefusesNamesOutsideItsAllowList) {
    ServerRig rig;
    MCPToolExecutor executor(rig.server().context);
    const auto refused =
        executor.callTool("click", json::object(), std::set<std::string>{"screenshot"});
    EXPECT_TRUE(refused.isError);
    EXPECT_EQ(refused.code, "POLICY_DENIED");
    EXPECT_EQ(refused.text, "Error [POLICY_DENIED]: Tool 'click' is not allowed for this caller");
    EXPECT_TRUE(executor.callTool("screenshot", {}, std::set<std::string>{}).isError);
    EXPECT_TRUE(rig.scripted.asked.empty());
    EXPECT_TRUE(rig.auditText().empty());
    rig.writePolicy(R"({"globalLevel":"balanced","tools":{"click":"deny"}})");
    EXPECT_EQ(executor.callTool("click", {{"x", 1}}).code, "POLICY_DENIED");
    EXPECT_EQ(rig.auditLines().size(), 1u);

    const MCPToolCallResult empty(json::object());
    EXPECT_FALSE(empty.text);
    EXPECT_FALSE(empty.isError);
    const MCPToolCallResult text(toolTextResult("hi"));
    EXPECT_EQ(text.text, "hi");
    EXPECT_FALSE(text.code);
}

}  // namespace
}  // namespace qivra::mcp
