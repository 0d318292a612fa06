#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/net/CurlHttpClient.h"
#include "tests/support/LoopbackHttpServer.h"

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
