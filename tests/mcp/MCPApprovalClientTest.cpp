#include "mcp/MCPApprovalClient.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "tests/engine/remote/RemoteTestSupport.h"
#include "tests/support/ApprovalServicesHost.h"

namespace qivra::mcp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void expectOutcome(const ApprovalOutcome& outcome, bool approved, const std::string& reason,
                   const std::string& code) {
    EXPECT_EQ(outcome.approved, approved);
    EXPECT_EQ(outcome.reason, reason);
    EXPECT_EQ(outcome.code, code);
}

TEST(MCPApprovalClient, AnUnreachableApplicationIsARefusalWithItsReason) {
    testing::TempFolder root;
    const auto paths = platform::AppPaths::rootedAt(root.path());
    const MCPApprovalClient client(paths);
    expectOutcome(client.requestApproval({"click", "click(x, y)", {"x", "y"}}), false,
                  "requires approval (Qivra app not running)",
                  "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING");
    EXPECT_FALSE(fs::exists(paths.supportFolder()));  // the client never creates it

    fs::create_directories(paths.supportFolder());
    testing::leaveUnservedSocket(client.socketPath());
    expectOutcome(client.requestApproval({"click", "", {}}), false,
                  "requires approval (Qivra app crashed or was force-stopped (stale approval "
                  "socket))",
                  "APPROVAL_UNAVAILABLE_STALE_SOCKET");
    platform::writeFileAtomically(client.pidfilePath(), std::to_string(::getpid()));
    expectOutcome(client.requestApproval({"click", "", {}}), false,
                  "requires approval (Qivra app not accepting approval connections)",
                  "APPROVAL_UNAVAILABLE_CONNECT_FAILED");
}

TEST(MCPApprovalClient, CarriesTheUsersAnswer) {
    testing::ApprovalServicesHost host;
    const MCPApprovalClient client(host.paths);
    EXPECT_EQ(client.probeStatus(), remote::BridgeStatus::reachable);
    host.alerts.scriptAnswer(0);
    expectOutcome(client.requestApproval({"click", "click(x, y)", {"x", "y"}}), true,
                  "approved once", "OK");
    host.alerts.scriptAnswer(1);
    host.alerts.scriptAnswer(1);
    expectOutcome(client.requestApproval({"click",
                                          "click(x, y)",
                                          {"x", "y"},
                                          "Claude Desktop",
                                          remote::approvalArguments({{"x", 10}, {"y", 20}})}),
                  false, "always-allow cancelled", "DENIED_BY_USER");
    EXPECT_EQ(host.alerts.shown().at(1).text,
              "The MCP client \u201CClaude Desktop\u201D wants to run this tool on this "
              "computer.\n\nclick(x, y)\n\nArguments:");
    EXPECT_EQ(host.alerts.shown().at(1).details, "x: 10\ny: 20");
}

// A value larger than a socket buffer reaches the prompt whole; a call too
// large for any prompt is refused without one.
TEST(MCPApprovalClient, ALargeValueArrivesWholeAndATooLargeOneIsNotAsked) {
    testing::ApprovalServicesHost host;
    const MCPApprovalClient client(host.paths);
    const std::string large(600'000, 'a');
    host.alerts.scriptAnswer(0);
    expectOutcome(client.requestApproval({"type_text",
                                          "type_text(text)",
                                          {"text"},
                                          "",
                                          remote::approvalArguments({{"text", large}})}),
                  true, "approved once", "OK");
    ASSERT_EQ(host.alerts.shown().size(), 1u);
    EXPECT_EQ(host.alerts.shown()[0].details, "text: " + large);

    const std::string tooLarge(remote::maxApprovalRequestBytes, 'a');
    const auto outcome = client.requestApproval({"type_text",
                                                 "type_text(text)",
                                                 {"text"},
                                                 "",
                                                 remote::approvalArguments({{"text", tooLarge}})});
    EXPECT_FALSE(outcome.approved);
    EXPECT_EQ(outcome.code, "APPROVAL_REQUEST_TOO_LARGE");
    EXPECT_EQ(outcome.reason.rfind("the call's arguments are too large to show in the approval "
                                   "prompt (",
                                   0),
              0u)
        << outcome.reason;
    EXPECT_EQ(host.alerts.shown().size(), 1u);
}

TEST(MCPApprovalClient, AListenerOfAnotherUserIsNotAsked) {
    testing::ApprovalServicesHost host;
    const MCPApprovalClient client(host.paths, 120s,
                                   [](int) -> std::optional<uid_t> { return ::getuid() + 1; });
    expectOutcome(client.requestApproval({"click", "", {}}), false,
                  "requires approval (Qivra app not accepting approval connections)",
                  "APPROVAL_UNAVAILABLE_CONNECT_FAILED");
    EXPECT_TRUE(host.alerts.shown().empty());
}

// A stand-in application that answers each request with a prepared reply,
// written in the given pieces.
class ScriptedServer {
public:
    explicit ScriptedServer(const fs::path& socket) : fd_(remote::newStreamSocket()) {
        const auto address = remote::socketAddress(socket);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
        ::listen(fd_, 8);
    }
    ~ScriptedServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    // Serves the probe and one request.
    void answerWith(std::vector<std::string> pieces) {
        if (thread_.joinable()) thread_.join();
        thread_ = std::thread([this, pieces] {
            ::close(::accept(fd_, nullptr, nullptr));  // the probe
            const int connection = ::accept(fd_, nullptr, nullptr);
            remote::readMessage(connection, 8192, 5s);
            for (const auto& piece : pieces) {
                ::send(connection, piece.data(), piece.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(20ms);
            }
            ::close(connection);
        });
    }

private:
    int fd_;
    std::thread thread_;
};

TEST(MCPApprovalClient, ReadsTheFirstNonBlankLineOfTheReply) {
    testing::TempFolder root;
    const auto paths = platform::AppPaths::rootedAt(root.path());
    fs::create_directories(paths.supportFolder());
    const MCPApprovalClient client(paths, 2s);
    ScriptedServer server(client.socketPath());
    const std::string invalid = "approval response invalid";
    const struct {
        std::vector<std::string> pieces;
        bool approved;
        std::string reason, code;
    } cases[] = {
        {{"\n\n", R"({"approved":true,"reason":"approved once"})"
                  "\n"},
         true,
         "approved once",
         "OK"},
        {{R"({"approved":tr)", R"(ue,"reason":"approved always"})"}, true, "approved always", "OK"},
        {{"{\"approved\":false,\"reason\":\"denied by user\"}\u2028trailing\n"},
         false,
         "denied by user",
         "DENIED_BY_USER"},
        {{"\r\n{\"approved\":false,\"reason\":\"invalid request\"}\r\n"},
         false,
         "invalid request",
         "DENIED_BY_USER"},
        {{R"({"approved":true})"
          "\n"},
         false,
         invalid,
         "APPROVAL_RESPONSE_INVALID"},
        {{"{\"approved\":true,\"reason\":\"\xC0\"}\n"},
         false,
         invalid,
         "APPROVAL_RESPONSE_INVALID"},
        {{"\n \n"}, false, invalid, "APPROVAL_RESPONSE_INVALID"},
        {{},
         false,
         "approval timed out or connection closed (was the dialog answered?)",
         "POLICY_ASK_TIMEOUT"},
    };
    for (const auto& c : cases) {
        server.answerWith(c.pieces);
        expectOutcome(client.requestApproval({"click", "click(x, y)", {"x", "y"}}), c.approved,
                      c.reason, c.code);
    }
}

// Part of the approval road as it runs: with one prompt open, a second
// call's probe and request take two places, a third call's probe the
// fourth, and its request is turned away.
TEST(MCPApprovalClient, AThirdCallerWhileAPromptIsOpenIsTurnedAway) {
    testing::ApprovalServicesHost host({5s, 3s});
    host.alerts.scriptNoAnswer();
    const MCPApprovalClient client(host.paths);
    auto first = std::async(std::launch::async, [&] {
        return client.requestApproval({"a", "", {}});
    });
    while (host.alerts.shown().empty())
        std::this_thread::sleep_for(1ms);
    auto second = std::async(std::launch::async, [&] {
        return client.requestApproval({"b", "", {}});
    });
    while (host.service->socket().pendingCount() < 3)
        std::this_thread::sleep_for(1ms);
    expectOutcome(client.requestApproval({"c", "", {}}), false,
                  "APPROVAL_BUSY: too many approval prompts are already waiting", "DENIED_BY_USER");
    expectOutcome(first.get(), false, "denied by user", "DENIED_BY_USER");
    expectOutcome(second.get(), false, "denied by user", "DENIED_BY_USER");
}

// The MCP client went away while its call waited: the prompt closes and
// the call, and every later one, is refused as withdrawn.
TEST(MCPApprovalClient, AWithdrawnRequestClosesItsPrompt) {
    testing::ApprovalServicesHost host({5s, 60s});
    host.alerts.scriptNoAnswer();
    host.alerts.scriptAnswer(0);
    MCPApprovalClient client(host.paths);
    auto waiting = std::async(std::launch::async, [&] {
        return client.requestApproval({"a", "", {}});
    });
    while (host.alerts.shown().empty())
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(client.withdrawAll(), 1u);
    const std::string withdrawn = "the MCP client disconnected before the user answered";
    expectOutcome(waiting.get(), false, withdrawn, "APPROVAL_WITHDRAWN");
    expectOutcome(client.requestApproval({"b", "", {}}), false, withdrawn, "APPROVAL_WITHDRAWN");
    EXPECT_EQ(host.alerts.shown().size(), 1u);

    // Prompts come one at a time, so another server's prompt shows only
    // once the first has closed: well before this client gives up.
    const MCPApprovalClient other(host.paths, 10s);
    expectOutcome(other.requestApproval({"c", "", {}}), true, "approved once", "OK");
}

}  // namespace
}  // namespace qivra::mcp
