#include <gtest/gtest.h>

#include "platform/net/Url.h"
#include "platform/text/PercentEncoding.h"

namespace qivra::platform {
namespace {

TEST(Url, AcceptsOnlyAbsoluteHttpUrlsWithAHost) {
    for (const char* good : {"https://api.openai.com/v1/chat/completions",
                             "http://127.0.0.1:11434/api/chat", "HTTP://[::1]:8080/x"}) {
        EXPECT_TRUE(parseHttpUrl(good).has_value()) << good;
    }
    for (const char* bad : {"", "not a url", "/relative", "api.openai.com/v1", "ftp://host/x",
                            "file:///etc/passwd", "http://", "https://exa mple.com/"}) {
        EXPECT_FALSE(parseHttpUrl(bad).has_value()) << bad;
    }
    EXPECT_EQ(parseHttpUrl("HTTP://[::1]:8080/x")->host, "::1");
    EXPECT_EQ(parseUrl("file:///a/b%20c")->path, "/a/b c");
}

TEST(Url, LoopbackHostsAndPrivateChannels) {
    for (const char* host :
         {"localhost", "LOCALHOST", "127.0.0.1", "127.8.9.10", "::1", "api.localhost"}) {
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    }
    for (const char* host : {"example.com", "128.0.0.1", "10.0.0.1", "localhost.example.com", "::2",
                             "127.0.0.1.nip.io"}) {
        EXPECT_FALSE(isLoopbackHost(host)) << host;
    }
    EXPECT_TRUE(isPrivateChannel(*parseHttpUrl("https://example.com/")));
    EXPECT_TRUE(isPrivateChannel(*parseHttpUrl("http://localhost:1234/")));
    EXPECT_FALSE(isPrivateChannel(*parseHttpUrl("http://192.168.1.5:1234/")));
}

TEST(Url, PercentEncodesOutsideThePathSet) {
    EXPECT_EQ(percentEncodePath("gemini-2.0-flash"), "gemini-2.0-flash");
    EXPECT_EQ(percentEncodePath("a b/c:d@e?f#g%h\u00E9"), "a%20b/c:d@e%3Ff%23g%25h%C3%A9");
    EXPECT_EQ(percentEncodedQueryValue("Fire fox&x=1+2#"), "Fire%20fox%26x%3D1%2B2%23");
}

}  // namespace
}  // namespace qivra::platform
