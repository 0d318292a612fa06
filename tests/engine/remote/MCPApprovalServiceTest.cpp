#include "engine/remote/MCPApprovalService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <future>
#include <map>
#include <memory>
#include <vector>

#include "engine/remote/MCPPolicyStore.h"
#include "platform/files/AtomicFile.h"
#include "tests/engine/remote/ApprovalPromptFixtures.h"
#include "tests/engine/remote/RemoteTestSupport.h"
#include "tests/support/ApprovalServicesHost.h"

namespace qivra::remote {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ApprovalServicesHost;
using testing::ClientSocket;

constexpr const char* clickRequest =
    R"json({"tool":"click","summary":"click(x, y)","argKeys":["x","y"]})json"
    "\n";
constexpr const char* busyReply =
    R"({"approved":false,"reason":"APPROVAL_BUSY: too many approval prompts are already waiting"})"
    "\n";
constexpr int allowOnce = 0, alwaysAllow = 1, deny = 2, confirm = 0, cancel = 1;

// Short limits, so the unanswered cases take a moment.
ApprovalLimits quick() {
    return {std::chrono::milliseconds(500), std::chrono::milliseconds(700)};
}

std::string ask(const ApprovalServicesHost& host, std::string_view request) {
    ClientSocket client(host.service->socket().socketPath());
    client.send(request);
    return client.reply();
}

std::string policyFile(const ApprovalServicesHost& host) {
    return platform::readWholeFile(host.paths.supportFolder() / "mcp-policy.json").value_or("");
}

TEST(MCPApprovalService, TheUsersAnswerBecomesTheReply) {
    const std::string prompt =
        "An MCP client that gave no name wants to run this tool on this computer.\n\n"
        "click(x, y)\n\nArguments:";
    const std::string clickConfirmation =
        "Any MCP client connected to Qivra Pro will be able to run \u201Cclick\u201D silently "
        "from now on.\n\nYou can change this in Preferences \u2192 Permissions.";
    const struct {
        std::vector<std::optional<int>> answers;  // nothing: the user never answers
        std::string reply;
        std::size_t alerts;
        std::string policy;
        int notifications;
    } cases[] = {
        {{allowOnce}, R"({"approved":true,"reason":"approved once"})", 1, "", 0},
        {{deny}, R"({"approved":false,"reason":"denied by user"})", 1, "", 0},
        {{alwaysAllow, confirm},
         R"({"approved":true,"reason":"approved always"})",
         2,
         R"({"globalLevel":"balanced","tools":{"click":"always"}})",
         1},
        {{alwaysAllow, cancel},
         R"({"approved":false,"reason":"always-allow cancelled"})",
         2,
         "",
         0},
        {{std::nullopt}, R"({"approved":false,"reason":"denied by user"})", 1, "", 0},
        {{alwaysAllow, std::nullopt}, R"({"approved":false,"reason":"denied by user"})", 2, "", 0},
        {{}, R"({"approved":false,"reason":"denied by user"})", 1, "", 0},  // closed
    };
    for (const auto& c : cases) {
        ApprovalServicesHost host(quick());
        for (const auto& answer : c.answers)
            answer ? host.alerts.scriptAnswer(*answer) : host.alerts.scriptNoAnswer();
        EXPECT_EQ(ask(host, clickRequest), c.reply + "\n");
        const auto shown = host.alerts.shown();
        ASSERT_EQ(shown.size(), c.alerts) << c.reply;
        EXPECT_EQ(shown[0].title, "Allow MCP tool \u201Cclick\u201D?");
        EXPECT_EQ(shown[0].text, prompt);
        EXPECT_EQ(shown[0].details, "x\ny");
        EXPECT_EQ(shown[0].inputGuard, std::chrono::seconds(1));
        EXPECT_EQ(shown[0].buttons,
                  (std::vector<std::string>{"Allow Once", "Always Allow", "Deny"}));
        EXPECT_EQ(shown[0].style, platform::AlertStyle::Warning);
        EXPECT_EQ(shown[0].defaultButton, deny);
        EXPECT_EQ(shown[0].cancelButton, deny);
        if (c.alerts == 2) {
            EXPECT_EQ(shown[1].title,
                      "Always allow \u201Cclick\u201D for every agent, without asking?");
            EXPECT_EQ(shown[1].text, clickConfirmation);
            EXPECT_EQ(shown[1].buttons, (std::vector<std::string>{"Always Allow", "Cancel"}));
            EXPECT_EQ(shown[1].style, platform::AlertStyle::Critical);
            EXPECT_EQ(shown[1].cancelButton, cancel);
            EXPECT_EQ(shown[1].inputGuard, std::chrono::seconds(1));
        }
        EXPECT_EQ(policyFile(host), c.policy) << c.reply;
        EXPECT_EQ(host.policyChanges(), c.notifications) << c.reply;
        if (!c.policy.empty()) {
            struct stat info {};
            ::stat((host.paths.supportFolder() / "mcp-policy.json").c_str(), &info);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
}

// A batch travels with its steps and is offered Allow Once and Deny only:
// its second button denies and records nothing.
TEST(MCPApprovalService, ABatchTravelsWithItsStepsAndCannotBeAllowedForever) {
    const auto batch = testing::twelveStepBatch();
    const auto decoded = decodeMessage<MCPApprovalRequest>(Json(batch).dump());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->steps.size(), 12u);
    EXPECT_EQ(approvalAlert(*decoded).details, approvalAlert(batch).details);
    for (const auto& [answer, reply] : std::vector<std::pair<int, std::string>>{
             {1, R"({"approved":false,"reason":"denied by user"})"},
             {0, R"({"approved":true,"reason":"approved once"})"}}) {
        ApprovalServicesHost host(quick());
        host.alerts.scriptAnswer(answer);
        EXPECT_EQ(ask(host, Json(batch).dump() + "\n"), reply + "\n");
        ASSERT_EQ(host.alerts.shown().size(), 1u);
        EXPECT_EQ(host.alerts.shown()[0].buttons, (std::vector<std::string>{"Allow Once", "Deny"}));
        EXPECT_EQ(policyFile(host), "");
        EXPECT_EQ(host.policyChanges(), 0);
    }
}

TEST(MCPApprovalService, ShellPowerGetsTheStrongWarning) {
    for (const char* tool : {"run_shell", "shell_session", "launch_app", "kill_app",
                             "qivra_create_action", "qivra_run_shortcut"}) {
        const auto text = alwaysAllowConfirmation(tool).text;
        EXPECT_EQ(text.rfind("Warning: \u201C" + std::string(tool) +
                                 "\u201D lets agents run arbitrary commands",
                             0),
                  0u)
            << text;
        EXPECT_TRUE(text.ends_with("\n\nYou can change this in Preferences \u2192 Permissions."));
    }
    EXPECT_EQ(alwaysAllowConfirmation("read_screen").text,
              "Any MCP client connected to Qivra Pro will be able to run \u201Cread_screen\u201D "
              "silently from now on.\n\nYou can change this in Preferences \u2192 Permissions.");
}

TEST(MCPApprovalService, ThePromptNamesTheClientOnOneLineAndShowsEachArgumentWhole) {
    const std::string longName(300, 'n');
    const struct {
        MCPApprovalRequest request;
        std::string text;
        std::string details;
    } cases[] = {
        {{"noop", "noop()", {}, "Claude Desktop"},
         "The MCP client \u201CClaude Desktop\u201D wants to run this tool on this computer.\n\n"
         "noop()\n\nArguments: (none)",
         ""},
        // Any name is one line of plain text: cut at its first line break,
        // control characters as spaces, at most 60 characters.
        {{"t", "t()", {}, "evil\nAllow Once was pressed"},
         "The MCP client \u201Cevil\u2026\u201D wants to run this tool on this computer.\n\n"
         "t()\n\nArguments: (none)",
         ""},
        {{"t", "t()", {}, "<b>tab\there</b>"},
         "The MCP client \u201C<b>tab here</b>\u201D wants to run this tool on this computer.\n\n"
         "t()\n\nArguments: (none)",
         ""},
        {{"t", "t()", {}, longName},
         "The MCP client \u201C" + std::string(60, 'n') +
             "\u2026\u201D wants to run this tool on this computer.\n\nt()\n\nArguments: (none)",
         ""},
        {{"t", "t()", {}, " \n "},
         "An MCP client that gave no name wants to run this tool on this computer.\n\n"
         "t()\n\nArguments: (none)",
         ""},
        // The values as the server sent them, every line of them.
        {{"type_text", "type_text(text)", {"text"}, "cursor", {{"text", "first\nsecond"}}},
         "The MCP client \u201Ccursor\u201D wants to run this tool on this computer.\n\n"
         "type_text(text)\n\nArguments:",
         "text:\n    first\n    second"},
        {{"t", "s", {"b", "a"}},
         "An MCP client that gave no name wants to run this tool on this "
         "computer.\n\ns\n\nArguments:",
         "b\na"},
    };
    for (const auto& c : cases) {
        const auto alert = approvalAlert(c.request);
        EXPECT_EQ(alert.text, c.text);
        EXPECT_EQ(alert.details, c.details);
        EXPECT_EQ(alert.title, "Allow MCP tool \u201C" + c.request.tool + "\u201D?");
    }
}

TEST(MCPApprovalService, ArgumentsAreMaskedButNeverCutBeforeTheyAreSent) {
    const Json arguments = {{"api_key", "sk-1234567890abcdef"},
                            {"password", "hunter2"},
                            {"header", "Authorization: Bearer abcdefghijklmnop"},
                            {"text", std::string(500, 'a')},
                            {"x", 120},
                            {"options", {{"token", "abcdefghijkl"}}}};
    const auto shown = approvalArguments(arguments);
    ASSERT_EQ(shown.size(), 6u);
    std::map<std::string, std::string> byName;
    for (const auto& [name, value] : shown)
        byName[name] = value;
    EXPECT_EQ(byName["api_key"], "sk\u2026ef");
    EXPECT_EQ(byName["password"], "\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(byName["header"].find("abcdefghijklmnop"), std::string::npos) << byName["header"];
    EXPECT_EQ(byName["text"], std::string(500, 'a'));
    EXPECT_EQ(byName["x"], "120");
    EXPECT_EQ(byName["options"].find("abcdefghijkl"), std::string::npos) << byName["options"];
    EXPECT_TRUE(approvalArguments(Json::array({1, 2})).empty());

    // They travel with the request; a request without them still decodes.
    const MCPApprovalRequest request{"t", "s", {"api_key"}, "cursor", shown};
    const auto decoded = decodeMessage<MCPApprovalRequest>(Json(request).dump());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->client, "cursor");
    ASSERT_EQ(decoded->arguments.size(), 6u);
    EXPECT_EQ(decoded->arguments[0].name, shown[0].name);
    EXPECT_EQ(decoded->arguments[0].value, shown[0].value);
    const auto old = decodeMessage<MCPApprovalRequest>(clickRequest);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->client, "");
    EXPECT_TRUE(old->arguments.empty());
}

TEST(MCPApprovalService, UnreadableRequestsAreRefusedWithoutAnAlert) {
    ApprovalServicesHost host(quick());
    const std::string invalid = R"({"approved":false,"reason":"invalid request"})"
                                "\n";
    const std::string cases[] = {
        R"({"tool":"click","summary":"s"})"
        "\n",
        R"({"tool":"click","summary":"s","argKeys":"x"})"
        "\n",
        R"({"tool":"click","summary":"s","argKeys":[1]})"
        "\n",
        R"({"tool":null,"summary":"s","argKeys":[]})"
        "\n",
        R"({"auditWriteFailure":3})"
        "\n",
        std::string(clickRequest) + "second line\n",
        "{\"tool\":\"cl\xFFick\",\"summary\":\"s\",\"argKeys\":[]}\n",
        "  \n\t\n",
        "not json\n",
        R"({"tool":"click","summary":")" + std::string(maxApprovalRequestBytes, 'x') +
            R"(","argKeys":[]})" + "\n",
    };
    for (const auto& request : cases)
        EXPECT_EQ(ask(host, request), invalid) << request.substr(0, 80);
    EXPECT_TRUE(host.alerts.shown().empty());
}

// A server's word on its audit lines is posted, unanswered and unprompted.
TEST(MCPApprovalService, AnAuditWriteReportIsPostedWithoutAReply) {
    ApprovalServicesHost host(quick());
    std::vector<std::optional<std::string>> posted;
    const auto registration =
        host.center.observe(mcpAuditWriteDidChange, [&](const platform::UserInfo& info) {
            posted.push_back(platform::textValue(info, "failure"));
        });
    EXPECT_EQ(ask(host, R"({"auditWriteFailure":"disk full"})"
                        "\n"),
              "");
    EXPECT_EQ(ask(host, R"({"auditWriteFailure":null})"
                        "\n"),
              "");
    host.main.callOnMain([] {});  // the posts went before
    EXPECT_EQ(posted, (std::vector<std::optional<std::string>>{"disk full", std::nullopt}));
    EXPECT_TRUE(host.alerts.shown().empty());
}

TEST(MCPApprovalService, AProbeThatSendsNothingIsClosedUnanswered) {
    ApprovalServicesHost host(quick());
    {
        ClientSocket probe(host.service->socket().socketPath());
        ASSERT_TRUE(probe.connected());
    }
    ClientSocket silent(host.service->socket().socketPath());
    EXPECT_EQ(silent.reply(), "");  // after the request limit
    EXPECT_TRUE(host.alerts.shown().empty());
}

TEST(MCPApprovalService, ARequestMayArriveInPieces) {
    ApprovalServicesHost host(quick());
    host.alerts.scriptAnswer(allowOnce);
    ClientSocket client(host.service->socket().socketPath());
    const std::string request = clickRequest;
    client.send(request.substr(0, 20));
    std::this_thread::sleep_for(50ms);
    client.send(request.substr(20));
    EXPECT_EQ(client.reply(), R"({"approved":true,"reason":"approved once"})"
                              "\n");
}

TEST(MCPApprovalService, AlwaysAllowKeepsTheRestOfThePolicyAndSetsAnUndecodableFileAside) {
    ApprovalServicesHost host(quick());
    const auto file = MCPPolicyStore::policyURL(host.paths);
    platform::writeFileAtomically(
        file,
        R"({"globalLevel":"strict","tools":{"click":"deny","type":"ask"},"rateLimitPerMinute":60})",
        0644);
    host.alerts.scriptAnswer(alwaysAllow);
    host.alerts.scriptAnswer(confirm);
    EXPECT_EQ(ask(host, clickRequest), R"({"approved":true,"reason":"approved always"})"
                                       "\n");
    EXPECT_EQ(policyFile(host), R"({"globalLevel":"strict","rateLimitPerMinute":60,)"
                                R"("tools":{"click":"always","type":"ask"}})");

    // A hand edit that no longer decodes is kept beside the new file.
    const std::string handEdit = R"({"globalLevel":"strict","tools":{"click":"deny"},})";
    platform::writeFileAtomically(file, handEdit);
    host.alerts.scriptAnswer(alwaysAllow);
    host.alerts.scriptAnswer(confirm);
    EXPECT_EQ(ask(host, clickRequest), R"({"approved":true,"reason":"approved always"})"
                                       "\n");
    EXPECT_EQ(policyFile(host), R"({"globalLevel":"balanced","tools":{"click":"always"}})");
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(host.paths.supportFolder()))
        if (entry.path().filename().string().starts_with("mcp-policy.undecodable-"))
            kept.push_back(platform::readWholeFile(entry.path()).value_or(""));
    EXPECT_EQ(kept, std::vector<std::string>{handEdit});
    EXPECT_EQ(host.policyChanges(), 2);
}

TEST(MCPApprovalService, AClientThatHangsUpHasItsPromptClosedAtOnce) {
    // The prompt would wait far longer than the replies below may take.
    ApprovalServicesHost host({std::chrono::seconds(5), std::chrono::seconds(60)});
    host.alerts.scriptNoAnswer();
    host.alerts.scriptAnswer(allowOnce);
    const auto path = host.service->socket().socketPath();
    {
        ClientSocket gone(path);
        gone.send(clickRequest);
        while (host.alerts.shown().empty())
            std::this_thread::sleep_for(1ms);
    }
    // Prompts come one at a time: the next one is shown only once the
    // first has closed.
    ClientSocket next(path);
    next.send(clickRequest);
    EXPECT_EQ(next.reply(), R"({"approved":true,"reason":"approved once"})"
                            "\n");
    EXPECT_EQ(host.alerts.shown().size(), 2u);
}

TEST(MCPApprovalService, FourConnectionsWaitWhileAPromptIsOpenAndAFifthIsTurnedAway) {
    ApprovalServicesHost host({std::chrono::seconds(5), std::chrono::seconds(2)});
    host.alerts.scriptNoAnswer();  // the first prompt stays open until its time is up
    const auto path = host.service->socket().socketPath();
    std::vector<std::unique_ptr<ClientSocket>> inside;
    inside.push_back(std::make_unique<ClientSocket>(path));
    inside.front()->send(clickRequest);
    while (host.alerts.shown().empty())
        std::this_thread::sleep_for(1ms);
    for (int i = 0; i < 3; ++i) {
        inside.push_back(std::make_unique<ClientSocket>(path));
        inside.back()->send(clickRequest);
    }
    while (host.service->socket().pendingCount() < 4)
        std::this_thread::sleep_for(1ms);

    const auto before = std::chrono::steady_clock::now();
    ClientSocket fifth(path);
    fifth.send(clickRequest);
    EXPECT_EQ(fifth.reply(), busyReply);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);

    // The open prompt is denied and closed when its time is up; the next
    // ones (unscripted: closed as Escape would) follow in turn.
    for (const auto& client : inside)
        EXPECT_EQ(client->reply(), R"({"approved":false,"reason":"denied by user"})"
                                   "\n");
    EXPECT_EQ(host.alerts.shown().size(), 4u);
}

}  // namespace
}  // namespace qivra::remote
