#include "plugins/input-text-scripts/WebAPIPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackSite.h"

namespace qivra::plugins {
namespace {

using testing::described;

class WebAPIPluginTest : public ::testing::Test {
protected:
    AnyCodableMap request(std::string method = "GET", AnyCodableMap more = {}) {
        more["url"] = AnyCodable(server.baseURL() + "/items");
        more["method"] = AnyCodable(std::move(method));
        return more;
    }
    std::string run(const AnyCodableMap& data) { return described(plugin.execute(data)); }

    testing::LoopbackHttpServer server;
    platform::CurlHttpClient http;
    WebAPIPlugin plugin{&http};
};

TEST_F(WebAPIPluginTest, SendsTheRequestAndReportsStatusAndText) {
    server.respond(201, "  {\"id\": 7}\n");
    EXPECT_EQ(run(request(" post ", {{"body", AnyCodable(" {\"a\": 1} ")},
                                     {"headers", AnyCodable(R"({"X-Token": "abc"})")}})),
              "HTTP 201\n{\"id\": 7}");
    const auto sent = server.requests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "{\"a\": 1}");
    EXPECT_EQ(server.lastHeader("Content-Type"), "application/json");
    EXPECT_EQ(server.lastHeader("X-Token"), "abc");

    // A content type of the user's, in any letter case, is the only one.
    server.respond(200, "ok", "text/plain");
    EXPECT_EQ(run(request("PUT", {{"body", AnyCodable("a=1")},
                                  {"headers", AnyCodable(R"({"content-type": "text/plain"})")}})),
              "HTTP 200\nok");
    EXPECT_EQ(server.lastHeader("Content-Type"), "text/plain");
    // Without a body no content type is added.
    EXPECT_EQ(run(request("DELETE")), "HTTP 200\nok");
    EXPECT_EQ(server.requests().back().method, "DELETE");
    EXPECT_EQ(server.lastHeader("Content-Type"), "0 headers");

    server.respond(404, "");
    EXPECT_EQ(run(request()), "failure: HTTP 404. The server sent no text.");
    server.respond(500, "  broken  ");
    EXPECT_EQ(run(request("PATCH", {{"body", AnyCodable("{}")}})), "failure: HTTP 500\nbroken");
    server.respond(200, std::string(3000, 'z'));
    EXPECT_EQ(run(request()), "HTTP 200\n" + std::string(2000, 'z') + "...");
    server.respond(200, "\xff\xfe");
    EXPECT_EQ(run(request()), "HTTP 200. The server sent no text.");
}

TEST_F(WebAPIPluginTest, ValidationMessagesInOrder) {
    struct Case {
        AnyCodableMap data;
        std::optional<std::string> message;
    };
    const std::string url = server.baseURL();
    const Case cases[] = {
        {{}, "Enter a URL, for example https://api.example.com/items."},
        {{{"url", AnyCodable("example.com/x")}},
         "Enter a full URL starting with http:// or https://."},
        {{{"url", AnyCodable("ftp://example.com")}},
         "Enter a full URL starting with http:// or https://."},
        {{{"url", AnyCodable(url)}, {"method", AnyCodable("HEAD")}},
         "Choose a method: GET, POST, PUT, PATCH, or DELETE."},
        {{{"url", AnyCodable(url)}, {"headers", AnyCodable("[1]")}},
         "Headers must be a JSON object, for example {\"Accept\": \"application/json\"}."},
        {{{"url", AnyCodable(url)}, {"headers", AnyCodable("{nope")}},
         "Headers must be a JSON object, for example {\"Accept\": \"application/json\"}."},
        {{{"url", AnyCodable(url)}, {"headers", AnyCodable(R"({"X-Count": 3})")}},
         "Header “X-Count” must be text, not a number or a list."},
        {{{"url", AnyCodable(url)}, {"headers", AnyCodable(R"({"X-A": "1\r\nX-Evil: 2"})")}},
         "Header “X-A” must not contain a line break."},
        {{{"url", AnyCodable(url)}, {"headers", AnyCodable("{\"X-\\nB\": \"1\"}")}},
         "Header “X-\nB” must not contain a line break."},
        {{{"url", AnyCodable(url)}, {"timeout", AnyCodable(0)}},
         "Timeout must be greater than 0 seconds."},
        {{{"url", AnyCodable(url)}, {"timeout", AnyCodable(false)}},
         "Timeout must be greater than 0 seconds."},
        {{{"url", AnyCodable(url)}, {"timeout", AnyCodable(-1.5)}},
         "Timeout must be greater than 0 seconds."},
        {{{"url", AnyCodable(url)}, {"timeout", AnyCodable("0")}, {"headers", AnyCodable("  ")}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plugin.validate(c.data), c.message);
        if (c.message) {
            EXPECT_EQ(run(c.data), "failure: " + *c.message);
        }
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebAPIPluginTest, AMarkedHeaderSendsTheValueSavedInTheKeyring) {
    platform::SimulatedSecretStore keyring;
    WebAPIHeaderSecrets secrets{keyring};
    WebAPIPlugin withKeyring{&http, &keyring};
    AnyCodableMap data = request(
        "GET",
        {{"headers", AnyCodable(R"({"Authorization": "Bearer t0k3n", "Accept": "text/plain"})")}});
    ASSERT_TRUE(secrets.migrate(data).changed);
    ASSERT_EQ(data.at("headers"),
              AnyCodable(R"({"Accept":"text/plain","Authorization":"<keychain>"})"));

    server.respond(200, "ok");
    EXPECT_EQ(described(withKeyring.execute(data)), "HTTP 200\nok");
    EXPECT_EQ(server.lastHeader("Authorization"), "Bearer t0k3n");
    EXPECT_EQ(server.lastHeader("Accept"), "text/plain");

    const std::string missing =
        "failure: The saved value of header “Authorization” is missing. Type it again in the "
        "command.";
    // The same command pointed at another host has no saved value there.
    AnyCodableMap moved = data;
    moved["url"] = AnyCodable("http://127.0.0.2:1/items");
    EXPECT_EQ(described(withKeyring.execute(moved)), missing);
    // Without a keyring the marker has no value either; it is never sent.
    EXPECT_EQ(run(data), missing);
    keyring.remove("com.halvane.qivrapro",
                   WebAPIHeaderSecrets::account(server.baseURL(), "Authorization"));
    EXPECT_EQ(described(withKeyring.execute(data)), missing);
    // A saved value that would break the request line is refused.
    keyring.store("com.halvane.qivrapro",
                  WebAPIHeaderSecrets::account(server.baseURL(), "Authorization"), "a\r\nX: 1");
    EXPECT_EQ(described(withKeyring.execute(data)),
              "failure: Header “Authorization” must not contain a line break.");
    // Headers that are no JSON object keep the plugin's own message.
    EXPECT_EQ(described(withKeyring.execute(request("GET", {{"headers", AnyCodable("[1]")}}))),
              "failure: Headers must be a JSON object, for example {\"Accept\": "
              "\"application/json\"}.");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(WebAPIPluginTest, RedirectsAreFollowedAndATransportErrorIsNamed) {
    testing::LoopbackSite site([&](httplib::Server& routes) {
        routes.Get("/old", [&](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(server.baseURL() + "/new", 302);
        });
    });
    server.respond(200, "moved here");
    EXPECT_EQ(run({{"url", AnyCodable(site.url("/old"))}}), "HTTP 200\nmoved here");
    EXPECT_EQ(server.requests().back().path, "/new");

    site.stop();
    EXPECT_TRUE(
        run({{"url", AnyCodable(site.url("/old"))}}).starts_with("failure: HTTP request failed: "));
}

TEST_F(WebAPIPluginTest, TheTimeOutIsAnIdleTimeAndTheWholeWaitFiveSecondsMore) {
    server.hang();
    auto started = std::chrono::steady_clock::now();
    const std::string silent = run(request("GET", {{"timeout", AnyCodable(0.5)}}));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(silent, "failure: HTTP request failed: No data arrived for 500 ms.");
    EXPECT_GE(took, std::chrono::milliseconds(500));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
    server.release();

    // A byte every 0.1 s never leaves the line idle for 0.5 s.
    testing::LoopbackSite trickle([](httplib::Server& routes) {
        routes.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "text/plain", [](std::size_t, httplib::DataSink& sink) {
                    for (int i = 0; i < 120 && sink.is_writable(); ++i) {
                        if (!sink.write("x", 1)) return false;
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    sink.done();
                    return true;
                });
        });
    });
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(run({{"url", AnyCodable(trickle.url("/slow"))}, {"timeout", AnyCodable(0.5)}}),
              "failure: HTTP request timed out");
    took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, std::chrono::milliseconds(5500));
    EXPECT_LT(took, std::chrono::milliseconds(8000));
}

}  // namespace
}  // namespace qivra::plugins
