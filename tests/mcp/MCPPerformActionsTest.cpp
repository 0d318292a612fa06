#include <gtest/gtest.h>

#include "tests/mcp/MCPServerRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::ServerRig;

json step(const char* tool, json args = json::object()) {
    return {{"tool", tool}, {"args", std::move(args)}};
}

json sleeps(std::size_t count) {
    json steps = json::array();
    for (std::size_t i = 0; i < count; ++i)
        steps.push_back(step("sleep", {{"seconds", 0}}));
    return steps;
}

TEST(MCPPerformActions, StepsMustBeANonEmptyArrayOfAtMostFiftyObjects) {
    ServerRig rig;
    const auto stepsError = toolErrorResult(
        "Required parameter: steps (non-empty array of {tool, args})", "INVALID_ARGS");
    json withString = sleeps(2);
    withString.push_back("click");
    for (const json& steps : {json(), json::array(), json("x"), withString, json::object()})
        EXPECT_EQ(rig.server().dispatchTool("perform_actions", {{"steps", steps}}), stepsError)
            << steps;
    EXPECT_EQ(rig.server().dispatchTool("perform_actions", json::object()), stepsError);
    EXPECT_EQ(rig.server().dispatchTool("perform_actions", {{"steps", sleeps(51)}}),
              toolErrorResult("Too many steps (max 50)", "INVALID_ARGS"));
    EXPECT_TRUE(rig.sleeper.sleeps.empty());
    const auto fifty =
        ServerRig::reportOf(rig.server().dispatchTool("perform_actions", {{"steps", sleeps(50)}}));
    EXPECT_EQ(fifty["steps_total"], 50);
    EXPECT_EQ(fifty["steps_succeeded"], 50);  // sleeps count
}

TEST(MCPPerformActions, StepsAreRefusedRunOrSleptInOrder) {
    ServerRig rig;
    rig.writePolicy(R"({"globalLevel":"balanced","tools":{"press_key":"deny"}})");
    const json steps = {step("sleep", {{"seconds", 100}}),
                        {{"tool", 5}},
                        step("run_shell", {{"command", "ls"}}),
                        {{"tool", "sleep"}, {"args", "not an object"}},
                        step("press_key", {{"key", "a"}, {"modifiers", json::array()}}),
                        step("find_element"),
                        step("sleep", {{"seconds", -3}})};
    const auto report = ServerRig::reportOf(rig.server().dispatchTool(
        "perform_actions", {{"steps", steps}, {"abort_on_failure", false}}));
    EXPECT_EQ(report["steps_total"], 7);
    EXPECT_EQ(report["steps_succeeded"], 3);
    EXPECT_EQ(report["aborted"], false);
    const auto& results = report["results"];
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(results[0], (json{{"ok", true}, {"step", 0}, {"tool", "sleep"}}));
    EXPECT_EQ(
        results[1],
        (json{{"code", "INVALID_ARGS"}, {"error", "missing 'tool'"}, {"ok", false}, {"step", 1}}));
    EXPECT_EQ(results[2]["error"],
              "tool not batchable (allowed: click, click_element, find_element, mouse_drag, "
              "mouse_move, mouse_scroll, press_key, qivra_run_shortcut, sleep, type_text, "
              "wait_until)");
    EXPECT_EQ(results[4], (json{{"code", "POLICY_DENIED"},
                                {"error", "denied by policy (level 'deny')"},
                                {"ok", false},
                                {"step", 4},
                                {"tool", "press_key"}}));
    EXPECT_EQ(results[5]["result"],
              "Error [TOOL_FAILED]: Tool 'find_element' is not available yet in this build of "
              "QivraProMCP");
    EXPECT_EQ(results[5]["code"], "TOOL_FAILED");
    // 100 s waits 30 s, a missing value half a second, a negative one not at all.
    EXPECT_EQ(rig.sleeper.sleeps,
              (std::vector<platform::Duration>{platform::seconds(30), platform::seconds(0.5)}));
    const auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["tool"], "press_key");
    EXPECT_EQ(lines[0]["args"], json({"key", "modifiers"}));
}

TEST(MCPPerformActions, AFailedStepStopsTheBatchByDefault) {
    ServerRig rig;
    rig.writePolicy(R"({"globalLevel":"permissive","tools":{}})");
    const auto report = ServerRig::reportOf(rig.server().dispatchTool(
        "perform_actions", {{"steps", {step("sleep"), step("click"), step("sleep")}}}));
    EXPECT_EQ(report["aborted"], true);
    EXPECT_EQ(report["results"].size(), 2u);
    EXPECT_EQ(report["steps_succeeded"], 1);
}

TEST(MCPPerformActions, OneApprovalCoversTheStepsAtAsk) {
    ServerRig rig;
    const json steps = {step("click", {{"x", 1}}), step("type_text", {{"text", "SENTINEL-9f2"}}),
                        step("click"), step("find_element")};
    const auto refused = rig.server().dispatchTool("perform_actions", {{"steps", steps}});
    EXPECT_EQ(refused, toolErrorResult("Policy denied 'perform_actions' batch (click, type_text): "
                                       "requires approval (Qivra app not running)",
                                       "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING"));
    ASSERT_EQ(rig.scripted.asked.size(), 1u);
    EXPECT_EQ(rig.scripted.asked[0].tool, "perform_actions");
    EXPECT_EQ(rig.scripted.asked[0].summary,
              "perform_actions batch (4 steps) using: click, type_text");
    EXPECT_EQ(rig.scripted.asked[0].argKeys, (std::vector<std::string>{"click", "type_text"}));
    const auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["tool"], "perform_actions");
    EXPECT_EQ(lines[0]["args"], json({"click", "type_text"}));
    EXPECT_EQ(rig.auditText().find("SENTINEL-9f2"), std::string::npos);

    rig.scripted.answer = {true, "approved once", "OK"};
    const auto ran = ServerRig::reportOf(rig.server().dispatchTool(
        "perform_actions", {{"steps", steps}, {"abort_on_failure", false}}));
    EXPECT_EQ(ran["results"].size(), 4u);
    EXPECT_EQ(rig.scripted.asked.size(), 2u);  // still one question per batch
}

// The batch question carries every step with its tool and arguments whole,
// and the batch's own arguments beside them.
TEST(MCPPerformActions, TheBatchQuestionShowsEveryStep) {
    ServerRig rig;
    const std::string text = "first line\nsecond line " + std::string(300, 'x');
    const json steps = {step("click", {{"x", 1}, {"y", 2}}),
                        step("type_text", {{"text", text}}),
                        step("sleep"),
                        {{"tool", "click"}, {"args", "not an object"}}};
    rig.server().dispatchTool("perform_actions", {{"steps", steps}, {"abort_on_failure", false}});
    ASSERT_EQ(rig.scripted.asked.size(), 1u);
    const auto& asked = rig.scripted.asked[0];
    ASSERT_EQ(asked.arguments.size(), 1u);
    EXPECT_EQ(asked.arguments[0].name, "abort_on_failure");
    EXPECT_EQ(asked.arguments[0].value, "false");
    ASSERT_EQ(asked.steps.size(), 4u);
    EXPECT_EQ(asked.steps[0].tool, "click");
    ASSERT_EQ(asked.steps[0].arguments.size(), 2u);
    EXPECT_EQ(asked.steps[0].arguments[1].name, "y");
    EXPECT_EQ(asked.steps[0].arguments[1].value, "2");
    ASSERT_EQ(asked.steps[1].arguments.size(), 1u);
    EXPECT_EQ(asked.steps[1].arguments[0].value, text);
    EXPECT_TRUE(asked.steps[2].arguments.empty());
    EXPECT_TRUE(asked.steps[3].arguments.empty());  // runs with none, so shown with none
}

// When perform_actions itself is at ask, a batch that cannot run is refused
// before the question, and one that can is shown step by step.
TEST(MCPPerformActions, ABatchThatCannotRunIsRefusedBeforeAnyQuestion) {
    ServerRig rig;
    rig.writePolicy(R"({"globalLevel":"balanced","tools":{"perform_actions":"ask"}})");
    json withString = sleeps(2);
    withString.push_back("click");
    for (const json& arguments : {json{{"steps", sleeps(51)}}, json{{"steps", withString}},
                                  json{{"steps", json::array()}}, json::object()}) {
        const auto result = rig.server().executeToolCall("perform_actions", arguments);
        EXPECT_EQ(result.value("code", ""), "INVALID_ARGS") << arguments;
    }
    EXPECT_TRUE(rig.scripted.asked.empty());
    EXPECT_TRUE(rig.sleeper.sleeps.empty());

    rig.server().executeToolCall("perform_actions", {{"steps", sleeps(12)}});
    ASSERT_EQ(rig.scripted.asked.size(), 1u);
    EXPECT_EQ(rig.scripted.asked[0].tool, "perform_actions");
    EXPECT_EQ(rig.scripted.asked[0].steps.size(), 12u);
    EXPECT_TRUE(rig.scripted.asked[0].arguments.empty());
}

}  // namespace
}  // namespace qivra::mcp
