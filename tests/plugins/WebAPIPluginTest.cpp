#include "plugins/input-text-scripts/WebAPIPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackHttpsServer.h"
#include "tests/support/LoopbackSite.h"
#include "tests/support/TempFolder.h"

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
    std::string run(const AnyCodableMap& data) { return described(plugin.execute(data, {})); }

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
    EXPECT_EQ(described(withKeyring.execute(data, {})), "HTTP 200\nok");
    EXPECT_EQ(server.lastHeader("Authorization"), "Bearer t0k3n");
    EXPECT_EQ(server.lastHeader("Accept"), "text/plain");

    const std::string missing =
        "failure: The saved value of header “Authorization” is missing. Type it again in the "
        "command.";
    // The same command pointed at another host has no saved value there.
    AnyCodableMap moved = data;
    moved["url"] = AnyCodable("http://127.0.0.2:1/items");
    EXPECT_EQ(described(withKeyring.execute(moved, {})), missing);
    // Without a keyring the marker has no value either; it is never sent.
    EXPECT_EQ(run(data), missing);
    keyring.remove("com.halvane.qivrapro",
                   WebAPIHeaderSecrets::account(server.baseURL(), "Authorization"));
    EXPECT_EQ(described(withKeyring.execute(data, {})), missing);
    // A saved value that would break the request line is refused.
    keyring.store("com.halvane.qivrapro",
                  WebAPIHeaderSecrets::account(server.baseURL(), "Authorization"), "a\r\nX: 1");
    EXPECT_EQ(described(withKeyring.execute(data, {})),
              "failure: Header “Authorization” must not contain a line break.");
    // Headers that are no JSON object keep the plugin's own message.
    EXPECT_EQ(described(withKeyring.execute(request("GET", {{"headers", AnyCodable("[1]")}}), {})),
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

// An X-Api-Key saved in the keyring, for the command `data`.
AnyCodableMap withSavedKey(platform::SecretStore& keyring, AnyCodableMap data) {
    data["headers"] = AnyCodable(R"({"X-Api-Key": "s3cr3t", "Accept": "text/plain"})");
    EXPECT_TRUE(WebAPIHeaderSecrets(keyring).migrate(data).changed);
    return data;
}

TEST_F(WebAPIPluginTest, ASavedSecretIsSentOnlyOverHttpsOrToThisComputer) {
    platform::SimulatedSecretStore keyring;
    WebAPIPlugin withKeyring{&http, &keyring};
    // Every plain-http request for another computer goes through this proxy,
    // which records what reaches it.
    ::setenv("http_proxy", server.baseURL().c_str(), 1);
    server.respond(200, "via proxy", "text/plain");
    const AnyCodableMap plain{{"url", AnyCodable("http://example.test/items")}};
    EXPECT_EQ(described(withKeyring.execute(plain, {})), "HTTP 200\nvia proxy");
    ASSERT_EQ(server.requests().size(), 1u) << "the route a sent request takes";

    EXPECT_EQ(described(withKeyring.execute(withSavedKey(keyring, plain), {})),
              "failure: HTTP request not sent: header “X-Api-Key” holds a saved secret, which is "
              "sent only over https or to this computer.");
    ::unsetenv("http_proxy");
    EXPECT_EQ(server.requests().size(), 1u);

    // To this computer plain http keeps it private.
    EXPECT_EQ(described(withKeyring.execute(withSavedKey(keyring, request()), {})),
              "HTTP 200\nvia proxy");
    EXPECT_EQ(server.lastHeader("X-Api-Key"), "s3cr3t");
}

TEST_F(WebAPIPluginTest, ARequestWithASavedSecretFollowsRedirectsOnItsOwnSiteAlone) {
    testing::TempFolder folder;
    testing::LoopbackHttpsServer site(folder.path());
    std::mutex mutex;
    std::vector<std::string> arrived;  // the key each request to /end carried
    site.routes().Get("/away", [&](const httplib::Request&, httplib::Response& response) {
        // The same computer under another name: another site all the same.
        response.set_redirect("http://localhost:" + std::to_string(server.port()) + "/landing",
                              302);
    });
    site.routes().Post("/here", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/end", 303);
    });
    site.routes().Get("/end", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        arrived.push_back(request.get_header_value("X-Api-Key"));
        response.set_content("arrived", "text/plain");
    });
    platform::CurlHttpClient trusting(site.certificate());
    platform::SimulatedSecretStore keyring;
    WebAPIPlugin withKeyring{&trusting, &keyring};

    const auto away = withSavedKey(keyring, {{"url", AnyCodable(site.base() + "/away")}});
    EXPECT_EQ(described(withKeyring.execute(away, {})),
              "failure: HTTP request failed: The server redirected the request to "
              "http://localhost:" +
                  std::to_string(server.port()) +
                  "/landing, another site than the one its headers are meant for; the redirect "
                  "was not followed.");
    EXPECT_TRUE(server.requests().empty()) << "nothing reached the other site";

    const auto here = withSavedKey(
        keyring, {{"url", AnyCodable(site.base() + "/here")}, {"method", AnyCodable("POST")}});
    EXPECT_EQ(described(withKeyring.execute(here, {})), "HTTP 200\narrived");
    std::lock_guard lock(mutex);
    EXPECT_EQ(arrived, std::vector<std::string>{"s3cr3t"});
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
