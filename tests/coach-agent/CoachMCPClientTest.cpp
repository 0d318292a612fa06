#include "coach-agent/CoachMCPClient.h"

#include <gtest/gtest.h>

#include "mcp/MCPInProcessApprover.h"
#include "tests/coach-agent/CoachAgentRig.h"
#include "tests/support/ApprovalServicesHost.h"

namespace qivra {
namespace {

using nlohmann::json;
using ErrorKind = CoachMCPClientError::Kind;

// The described failure of `call`, or "" when it succeeds.
template <class Call>
std::string clientFailureOf(Call call) {
    try {
        call();
    } catch (const CoachMCPClientError& error) {
        return error.what();
    }
    return "";
}

TEST(CoachMCPClientTest, NamesOutsideTheirListAreRefusedBeforeTheTools) {
    testing::CoachAgentRig rig;
    auto& client = *rig.client;
    EXPECT_EQ(clientFailureOf([&] {
                  client.call("click_element", {{"app_name", "Alpha"}});
              }),
              "Zov Eziva Agent cannot call 'click_element'.");
    // The actuation road allows read_screen inside the executor, but not by name.
    EXPECT_EQ(clientFailureOf([&] { client.callActuation("read_screen", json::object()); }),
              "Zov Eziva Agent cannot call 'read_screen'.");
    EXPECT_EQ(clientFailureOf([&] {
                  client.call("run_shell", {{"command", "true"}});
              }),
              "Zov Eziva Agent cannot call 'run_shell'.");
    EXPECT_TRUE(rig.auditLines().empty());
    EXPECT_FALSE(rig.trace.hasSteps());
    EXPECT_TRUE(rig.scripted.asked.empty());
}

TEST(CoachMCPClientTest, EachSuccessfulLookLeavesAPeekStep) {
    testing::CoachAgentRig rig;
    const auto screen = rig.client->call("read_screen", {{"app_name", "Alpha"}, {"max_depth", 2}});
    EXPECT_EQ(screen.toolName, "read_screen");
    EXPECT_NE(screen.text.find("\"AXToolbar\""), std::string::npos);
    EXPECT_FALSE(screen.isError);
    rig.client->call("list_apps");
    rig.client->call("list_apps", {{"app_name", 7}});  // not a text: no app name
    EXPECT_EQ(rig.trace.teachHandoffText(),
              "[14:05:09] peek (read_screen) in Alpha: Peeked with read_screen\n"
              "[14:05:09] peek (list_apps): Peeked with list_apps\n"
              "[14:05:09] peek (list_apps): Peeked with list_apps");
    // A failed look leaves nothing.
    EXPECT_EQ(clientFailureOf([&] {
                  rig.client->call("read_screen", {{"app_name", "Zeta"}});
              }).rfind("Tool failed [TOOL_FAILED]: ", 0),
              0u);
    EXPECT_EQ(rig.trace.stepCount(), 3u);
}

// The coach's calls are audited under its own name, whatever the process's
// agent is called, and pass the user's policy and approval like any other.
TEST(CoachMCPClientTest, ActuationIsApprovedAndAuditedAsTheCoach) {
    testing::CoachAgentRig rig;
    const auto pressed =
        rig.client->callActuation("click_element", {{"app_name", "Alpha"}, {"title", "Save"}});
    EXPECT_EQ(pressed.text.rfind("Performed AXPress.", 0), 0u);
    EXPECT_EQ(rig.desktop.accessibility->presses("save"), 1);
    ASSERT_EQ(rig.scripted.asked.size(), 1u);
    EXPECT_EQ(rig.scripted.asked[0].tool, "click_element");
    EXPECT_FALSE(rig.trace.hasSteps());  // the actuation records its own step

    rig.scripted.answer = {false, "denied by user", "DENIED_BY_USER"};
    EXPECT_EQ(
        clientFailureOf([&] {
            rig.client->callActuation("click_element", {{"app_name", "Alpha"}, {"title", "Save"}});
        }),
        "Tool failed [DENIED_BY_USER]: Error [DENIED_BY_USER]: Policy denied 'click_element': "
        "denied by user");
    const auto lines = rig.auditLines();
    ASSERT_EQ(lines.size(), 2u);  // the admission, then the denial
    for (const auto& line : lines)
        EXPECT_EQ(line["agent"], "qivra-coach") << line;
}

TEST(CoachMCPClientTest, AToolErrorIsDescribedWithItsCode) {
    testing::CoachAgentRig rig;
    rig.writePolicy(R"({"globalLevel":"permissive","tools":{}})");
    EXPECT_EQ(
        clientFailureOf([&] {
            rig.client->callActuation("click_element", {{"app_name", "Alpha"}, {"title", "Nope"}});
        }),
        "Tool failed [ELEMENT_NOT_FOUND]: Error [ELEMENT_NOT_FOUND]: No element matching "
        "title~Nope in 'Alpha'");
    try {
        rig.client->callActuation("click_element", {{"app_name", "Alpha"}});
        ADD_FAILURE() << "no criteria was accepted";
    } catch (const CoachMCPClientError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::toolFailed);
        EXPECT_EQ(error.code(), "INVALID_ARGS");
    }
}

// Results of every shape: no text wins over the error flag.
TEST(CoachMCPClientTest, ResultsWithoutTextOrCodeAreDescribed) {
    struct Case {
        json result;
        std::string description;
    };
    const std::vector<Case> cases{
        {json::object(), "Tool 'list_apps' returned no text."},
        {{{"content", json::array()}}, "Tool 'list_apps' returned no text."},
        {{{"content", {{{"type", "image"}}}}}, "Tool 'list_apps' returned no text."},
        {{{"content", {{{"type", "text"}, {"text", ""}}}}, {"isError", true}, {"code", "X"}},
         "Tool 'list_apps' returned no text."},
        {{{"content", {{{"type", "text"}, {"text", "gone"}}}}, {"isError", true}},
         "Tool failed: gone"},
        {{{"content", {{{"type", "text"}, {"text", "No element matching title~Save"}}}},
          {"isError", true},
          {"code", "ELEMENT_NOT_FOUND"}},
         "Tool failed [ELEMENT_NOT_FOUND]: No element matching title~Save"},
        {{{"content", {{{"type", "text"}, {"text", " "}}}}, {"isError", "yes"}}, ""},
    };
    CoachAgentTraceRecorder trace;
    testing::FixedClock clock;
    for (const auto& [given, description] : cases) {
        const auto& result = given;
        std::set<std::string> allowed;
        CoachMCPClient client(
            [&](const std::string&, const mcp::ToolArguments&, const std::set<std::string>& list) {
                allowed = list;
                return mcp::MCPToolCallResult(result);
            },
            trace, clock);
        EXPECT_EQ(clientFailureOf([&] { client.call("list_apps"); }), description) << result;
        EXPECT_EQ(allowed, CoachMCPClient::readOnlyTools());
    }
}

// At level ask, the in-process approval prompt is answered on the
// application's main thread at once: Allow Once presses the button.
TEST(CoachMCPClientTest, AnAskOnTheMainThreadPromptsInTheApplication) {
    testing::ApprovalServicesHost application;
    const mcp::MCPInProcessApprover approver(*application.service, application.paths);
    testing::CoachAgentRig::Options options;
    options.approver = &approver;
    options.paths = application.paths;
    testing::CoachAgentRig rig(std::move(options));
    application.alerts.scriptAnswer(0);  // Allow Once
    const auto text = application.main.callOnMain([&] {
        return rig.client
            ->callActuation("click_element", {{"app_name", "Alpha"}, {"title", "Save"}})
            .text;
    });
    EXPECT_EQ(text.rfind("Performed AXPress.", 0), 0u);
    ASSERT_EQ(application.alerts.shown().size(), 1u);
    EXPECT_NE(application.alerts.shown()[0].text.find("click_element(app_name, title)"),
              std::string::npos);
    EXPECT_EQ(rig.desktop.accessibility->presses("save"), 1);
}

}  // namespace
}  // namespace qivra
