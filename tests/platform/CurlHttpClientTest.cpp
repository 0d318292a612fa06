#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/net/CurlHttpClient.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackSite.h"

namespace qivra::platform {
namespace {

TEST(CurlHttpClient, SendsMethodHeadersAndBodyAndReadsStatus) {
    testing::LoopbackHttpServer server;
    server.respond(201, "created");
    HttpRequest request;
    request.url = server.baseURL() + "/path?q=1";
    request.headers = {{"X-Test", "yes"}};
    request.body = std::string("a\0b", 3);
    const auto response = CurlHttpClient().send(request);
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "created");
    const auto recorded = server.requests().at(0);
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.path, "/path?q=1");
    EXPECT_EQ(recorded.body, std::string("a\0b", 3));
    EXPECT_EQ(recorded.headers.find("X-Test")->second, "yes");
}

TEST(CurlHttpClient, OversizedRepliesAndOtherSchemesFail) {
    testing::LoopbackHttpServer server;
    server.respond(200, std::string(4096, 'x'));
    HttpRequest request;
    request.url = server.baseURL() + "/";
    request.maxResponseBytes = 1024;
    EXPECT_THROW(CurlHttpClient().send(request), HttpError);

    request.url = "file:///etc/hostname";
    try {
        CurlHttpClient().send(request);
        ADD_FAILURE() << "file URL was read";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::transport);
    }
}

// A site whose "/hop/N" redirects to "/hop/N-1" until "/hop/0", which answers
// 200 with a body; "/away" redirects to a file URL.
testing::LoopbackSite redirectingSite() {
    return testing::LoopbackSite([](httplib::Server& server) {
        server.Get(R"(/hop/(\d+))",
                   [](const httplib::Request& request, httplib::Response& response) {
                       const int left = std::stoi(request.matches[1]);
                       if (left == 0) return response.set_content("arrived", "text/plain");
                       response.set_redirect("/hop/" + std::to_string(left - 1), 302);
                   });
        server.Get("/away", [](const auto&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname", 302);
        });
    });
}

TEST(CurlHttpClient, RedirectsAreFollowedOnlyWhenAskedAndAtMostTenTimes) {
    const auto site = redirectingSite();
    HttpRequest request;
    request.method = "GET";
    request.url = site.url("/hop/3");
    EXPECT_EQ(CurlHttpClient().send(request).status, 302) << "today's callers see the redirect";
    request.followRedirects = true;
    const auto followed = CurlHttpClient().send(request);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "arrived");
    request.url = site.url("/hop/11");
    EXPECT_THROW(CurlHttpClient().send(request), HttpError);
    request.url = site.url("/away");
    EXPECT_THROW(CurlHttpClient().send(request), HttpError) << "never to another scheme";
}

TEST(CurlHttpClient, HeadReadsNoBodyAndDoesNotWaitForOne) {
    const auto site = redirectingSite();
    HttpRequest request;
    request.method = "HEAD";
    request.url = site.url("/hop/1");
    request.followRedirects = true;
    // A HEAD sent as a custom verb would wait for the announced body and
    // time out instead.
    request.timeout = seconds(3);
    const auto response = CurlHttpClient().send(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "");
}

TEST(CurlHttpClient, LoopbackRequestsBypassProxies) {
    testing::LoopbackHttpServer server;
    server.respond(200, "direct");
    // An unreachable proxy: a request routed through it would fail.
    ::setenv("http_proxy", "http://192.0.2.1:9", 1);
    HttpRequest request;
    request.url = server.baseURL() + "/";
    request.timeout = seconds(20);
    const auto response = CurlHttpClient().send(request);
    ::unsetenv("http_proxy");
    EXPECT_EQ(response.body, "direct");
}

}  // namespace
}  // namespace qivra::platform
