#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/remote/WebhookRequest.h"
#include "platform/log/SystemLog.h"
#include "tests/engine/remote/ChannelFixture.h"
#include "tests/support/FreePort.h"

namespace qivra {
namespace {

using testing::ChannelFixture;
using testing::channelJson;
using testing::keyringService;
using testing::storeJson;

constexpr const char* token = "0123456789ABCDEF0123456789ABCDEF";

// Writes `parts` to 127.0.0.1:`port`, `gap` apart, and reads the answer to its end.
std::string exchange(int port, const std::vector<std::string>& parts,
                     std::chrono::milliseconds gap = {}) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "no connection";
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(gap);
        for (std::size_t sent = 0; sent < parts[i].size();) {
            const auto n = ::send(fd, parts[i].data() + sent, parts[i].size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
    }
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return answer;
}

std::string post(const std::string& target, const std::string& headers, const std::string& body) {
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string statusLine(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

std::string bodyOf(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

const std::string slackHello = R"({"event":{"text":"/qivra Hello","user":"U1"}})";

// Slack on for "U1", the webhook token in the keyring, a listener on a free port.
class WebhookChannel : public ::testing::Test {
protected:
    void SetUp() override {
        port = testing::freeLoopbackPort();
        Json store = storeJson(
            Json::array({channelJson("slack", true, {"U1", "unknown"}, "/qivra ")}), true, port);
        store["webhookAuthToken"] = token;
        fixture.writeStore(store);
        fixture.build().start(std::make_shared<const DataStore>(testing::helloStore()));
        fixture.manager->waitUntilIdle();
        ASSERT_TRUE(fixture.listener.isListening());
    }
    std::size_t runsAfterHandling() {
        fixture.manager->waitUntilIdle();
        return fixture.runs().size();
    }

    platform::SystemLogCapture log;
    ChannelFixture fixture;
    int port = 0;
};

TEST_F(WebhookChannel, AnswersEachRequestAsATable) {
    const std::string bearer = std::string("Authorization: Bearer ") + token + "\r\n";
    struct Case {
        std::string name;
        std::vector<std::string> parts;
        std::string status;
        std::string body;
        bool runs;
    };
    const std::string request = post("/", bearer, slackHello);
    const std::size_t headerEnd = request.find("\r\n\r\n") + 4;
    const std::vector<Case> cases{
        {"right bearer", {request}, "HTTP/1.1 200 OK", R"({"ok":true})", true},
        {"lower-case bearer",
         {post("/", std::string("Authorization: bearer ") + token + "\r\n", slackHello)},
         "HTTP/1.1 200 OK",
         R"({"ok":true})",
         true},
        {"several spaces",
         {post("/", std::string("Authorization: Bearer    ") + token + "\r\n", slackHello)},
         "HTTP/1.1 200 OK",
         R"({"ok":true})",
         true},
        {"basic",
         {post("/", std::string("Authorization: Basic ") + token + "\r\n", slackHello)},
         "HTTP/1.1 401 Unauthorized",
         "Unauthorized",
         false},
        {"query token",
         {post("/hook?TOKEN=0123456789ABCDEF0123456789ABCDE%46", "", slackHello)},
         "HTTP/1.1 200 OK",
         R"({"ok":true})",
         true},
        {"wrong header, right query",
         {post(std::string("/?token=") + token, "Authorization: Bearer nope\r\n", slackHello)},
         "HTTP/1.1 401 Unauthorized",
         "Unauthorized",
         false},
        {"body in a later segment",
         {request.substr(0, headerEnd), request.substr(headerEnd)},
         "HTTP/1.1 200 OK",
         R"({"ok":true})",
         true},
        {"authorization only inside the body",
         {post("/", "", std::string("Authorization: Bearer ") + token)},
         "HTTP/1.1 401 Unauthorized",
         "Unauthorized",
         false},
        {"oversized body",
         {post("/", bearer, std::string(65537, ' '))},
         "HTTP/1.1 400 Bad Request",
         "Invalid JSON",
         false},
        {"not JSON",
         {post("/", bearer, "hello")},
         "HTTP/1.1 400 Bad Request",
         "Invalid JSON",
         false},
        {"not UTF-8",
         {post("/", bearer, "{\"text\":\"\xff\"}")},
         "HTTP/1.1 400 Bad Request",
         "Invalid JSON",
         false},
        {"no shape",
         {post("/", bearer, R"({"hello":1})")},
         "HTTP/1.1 200 OK",
         R"({"ok":true})",
         false},
        {"slack without user",
         {post("/", bearer, R"({"event":{"text":"/qivra hello"}})")},
         "HTTP/1.1 200 OK",
         R"({"ok":true})",
         true},
    };
    for (const auto& c : cases) {
        const auto before = runsAfterHandling();
        const std::string answer = exchange(port, c.parts, std::chrono::milliseconds(200));
        EXPECT_EQ(statusLine(answer), c.status) << c.name;
        EXPECT_EQ(bodyOf(answer), c.body) << c.name;
        EXPECT_NE(answer.find("Content-Type: application/json\r\n"), std::string::npos) << c.name;
        EXPECT_NE(answer.find("Content-Length: " + std::to_string(c.body.size()) + "\r\n"),
                  std::string::npos)
            << c.name;
        EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << c.name;
        EXPECT_EQ(runsAfterHandling(), before + (c.runs ? 1 : 0)) << c.name;
    }
    EXPECT_EQ(log.count("[ChannelManager] Webhook slack: /qivra hello"), 1u);
    EXPECT_EQ(log.count("[ChannelManager] Sender 'unknown'"), 0u);
}

TEST_F(WebhookChannel, ListensOnLoopbackWithTheTokenInTheKeyring) {
    EXPECT_EQ(fixture.listener.boundHost(), "127.0.0.1");
    EXPECT_EQ(fixture.listener.boundPort(), port);
    EXPECT_EQ(fixture.readStore()["webhookAuthToken"], "<keychain>");
    EXPECT_EQ(fixture.keyring.item(keyringService, "channel-webhook-auth-token"), token);
    EXPECT_EQ(log.count("[ChannelManager] Webhook listener ready on port " + std::to_string(port)),
              1u);
    fixture.manager->stop();
    fixture.manager->waitUntilIdle();
    EXPECT_FALSE(fixture.listener.isListening());
    EXPECT_EQ(exchange(port, {post("/", "", slackHello)}), "no connection");
}

// Bound to every interface the listener speaks plain HTTP to the network:
// said once, with the way out, however often it starts again.
TEST(WebhookListener, OnEveryInterfaceItSaysOnceThatTheTokenCrossesTheNetworkInClear) {
    const std::string warning =
        "[ChannelManager] The webhook listens on every network interface over plain HTTP: its "
        "token and messages cross the network in clear. Put a TLS reverse proxy (nginx, Caddy) "
        "in front of it, or keep it on 127.0.0.1.";
    for (const bool everywhere : {false, true}) {
        platform::SystemLogCapture log;
        ChannelFixture fixture;
        Json store = storeJson(Json::array({channelJson("slack", true, {"U1"})}), true,
                               testing::freeLoopbackPort());
        store["webhookAuthToken"] = token;
        store["webhookBindLocalhost"] = !everywhere;
        fixture.writeStore(store);
        fixture.build();
        for (int start = 0; start < 2; ++start) {
            fixture.manager->start(std::make_shared<const DataStore>(testing::helloStore()));
            fixture.manager->waitUntilIdle();
            ASSERT_TRUE(fixture.listener.isListening());
            fixture.manager->stop();
            fixture.manager->waitUntilIdle();
        }
        EXPECT_EQ(log.count(warning), everywhere ? 1u : 0u) << everywhere;
    }
}

TEST(WebhookListener, MakesATokenWhenThereIsNone) {
    ChannelFixture fixture;
    fixture.writeStore(
        storeJson(Json::array({channelJson("teams", true)}), true, testing::freeLoopbackPort()));
    fixture.build().start(std::make_shared<const DataStore>(testing::helloStore()));
    fixture.manager->waitUntilIdle();
    const auto token = fixture.manager->resolvedWebhookAuthToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 32u);
    EXPECT_EQ(fixture.readStore()["webhookAuthToken"], "<keychain>");
    EXPECT_TRUE(fixture.listener.isListening());
}

TEST(WebhookListener, AFailingKeyringStartsNoListenerAndWritesNoToken) {
    platform::SystemLogCapture log;
    ChannelFixture fixture;
    fixture.keyring.setFailing(true);
    fixture.writeStore(
        storeJson(Json::array({channelJson("slack", true)}), true, testing::freeLoopbackPort()));
    fixture.build().start(std::make_shared<const DataStore>(testing::helloStore()));
    fixture.manager->waitUntilIdle();
    EXPECT_FALSE(fixture.listener.isListening());
    EXPECT_FALSE(fixture.readStore().contains("webhookAuthToken"));
    EXPECT_EQ(log.count("[ChannelManager] Webhook listener not started — missing auth token"), 1u);
}

TEST(WebhookRequest, ReadsTheThreeShapes) {
    const auto discord = webhook::parseMessage(
        Json::parse(R"({"content":"hi","author":{"id":"D1","username":"dee"}})"), {});
    ASSERT_TRUE(discord);
    EXPECT_EQ(discord->channelType, ChannelType::discord);
    EXPECT_EQ(discord->senderID, "D1");
    EXPECT_EQ(discord->senderName, "dee");
    const auto teams = webhook::parseMessage(Json::parse(R"({"text":"hi"})"), {});
    ASSERT_TRUE(teams);
    EXPECT_EQ(teams->channelType, ChannelType::teams);
    EXPECT_EQ(teams->senderID, "unknown");
    EXPECT_FALSE(webhook::parseMessage(Json::parse(R"({"content":"hi"})"), {}));
    EXPECT_EQ(webhook::queryParameter("/?a=1&Token=x%2By", "token"), "x+y");
    EXPECT_EQ(webhook::queryParameter("/?token=%zz", "token"), std::nullopt);
    // A second question mark ends the query (the listener itself refuses
    // such targets as malformed before any handler sees them).
    EXPECT_EQ(webhook::queryParameter("/?token=abc?x=1&token=d", "token"), "abc");
    EXPECT_EQ(webhook::queryParameter("/?token=", "token"), std::nullopt);
}

}  // namespace
}  // namespace qivra
