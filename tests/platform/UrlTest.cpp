#include <gtest/gtest.h>

#include "platform/net/Url.h"
#include "platform/text/PercentEncoding.h"

namespace qivra::platform {
namespace {

// One URL and what parsing it must give: refused, or its scheme, host and
// decoded path, and whether it is an http(s) URL with a host.
struct UrlCase {
    const char* text;
    bool accepted;
    const char* scheme = "";
    const char* host = "";
    const char* path = "";
    bool http = false;
};

TEST(Url, ParsesTheTableOfAcceptedAndRefusedUrls) {
    const UrlCase cases[] = {
        // Schemes: any "name://", lower-cased; file URLs may leave out "//".
        {"https://api.openai.com/v1/chat/completions", true, "https", "api.openai.com",
         "/v1/chat/completions", true},
        {"HTTP://EXAMPLE.COM/Path", true, "http", "example.com", "/Path", true},
        {"ftp://host/x", true, "ftp", "host", "/x", false},
        {"ws://example.com/socket", true, "ws", "example.com", "/socket", false},
        {"custom+scheme://host/x", true, "custom+scheme", "host", "/x", false},
        {"qivra://open/thing", true, "qivra", "open", "/thing", false},
        {"file:///a/b%20c", true, "file", "", "/a/b c", false},
        {"file://localhost/etc/hosts", true, "file", "", "/etc/hosts", false},
        {"file:/etc/passwd", true, "file", "", "/etc/passwd", false},
        {"FILE:///A%2Fb", true, "file", "", "/A/b", false},
        {"file://otherhost/x", false},
        {"file:", false},
        {"mailto:someone@example.com", false},
        {"urn:isbn:123", false},
        {"javascript:alert(1)", false},
        {"data:text/plain,hi", false},
        {"ht tp://host/", false},
        {"http:host/path", false},
        {"http:\\\\example.com\\x", false},
        // Not absolute: nothing guesses a scheme.
        {"", false},
        {"not a url", false},
        {"/relative", false},
        {"//host/path", false},
        {"api.openai.com/v1", false},
        // Hosts.
        {"http://", false},
        {"https://", false},
        {"http://localhost:8080", true, "http", "localhost", "/", true},
        {"http://exa_mple.com/", true, "http", "exa_mple.com", "/", true},
        {"http://exa%41mple.com/", true, "http", "exaample.com", "/", true},
        {"http://xn--mnchen-3ya.de/", true, "http", "xn--mnchen-3ya.de", "/", true},
        {"http://host.com./", true, "http", "host.com.", "/", true},
        {"http://127.0.0.1.nip.io/", true, "http", "127.0.0.1.nip.io", "/", true},
        {"http://exa<mple.com/", false},
        {"https://exa\\mple.com/", false},
        {"http://localhost%00.evil.com/", false},
        // IPv4 in every form a connection would read, written dotted.
        {"http://127.0.0.1:11434/api/chat", true, "http", "127.0.0.1", "/api/chat", true},
        {"http://127.1/", true, "http", "127.0.0.1", "/", true},
        {"http://0x7f.0.0.1/", true, "http", "127.0.0.1", "/", true},
        {"http://0177.0.0.1/", true, "http", "127.0.0.1", "/", true},
        {"http://2130706433/", true, "http", "127.0.0.1", "/", true},
        {"http://0/", true, "http", "0.0.0.0", "/", true},
        // IPv6: brackets and the zone left out.
        {"HTTP://[::1]:8080/x", true, "http", "::1", "/x", true},
        {"http://[::1]:8080", true, "http", "::1", "/", true},
        {"http://[0:0:0:0:0:0:0:1]/", true, "http", "::1", "/", true},
        {"http://[1:2:3:4:5:6:7:8]/", true, "http", "1:2:3:4:5:6:7:8", "/", true},
        {"http://[fe80::1%25eth0]/", true, "http", "fe80::1", "/", true},
        {"http://[::1", false},
        {"http://[::1]x/", false},
        {"http://::1/", false},
        {"http://[1:2:3:4:5:6:7:8:9]/", false},
        {"http://[zz::1]/", false},
        // User information never counts as the host.
        {"https://user:pass@example.com/x", true, "https", "example.com", "/x", true},
        {"https://@example.com/x", true, "https", "example.com", "/x", true},
        {"https://user:pass@[::1]:99/x", true, "https", "::1", "/x", true},
        {"http://user:p%40ss@localhost/", true, "http", "localhost", "/", true},
        {"http://127.0.0.1:80@evil.com/", true, "http", "evil.com", "/", true},
        {"http://localhost%2F@evil.com/", true, "http", "evil.com", "/", true},
        {"http://[::1]@evil.com/", true, "http", "evil.com", "/", true},
        {"http://evil.com@[::1]/", true, "http", "::1", "/", true},
        {"http://evil.com#@127.0.0.1/", true, "http", "evil.com", "/", true},
        {"http://evil.com?@127.0.0.1/", true, "http", "evil.com", "/", true},
        {"http://a@b@localhost/", false},
        // Ports.
        {"https://example.com:0/", true, "https", "example.com", "/", true},
        {"https://example.com:65535/", true, "https", "example.com", "/", true},
        {"https://example.com:/", true, "https", "example.com", "/", true},
        {"https://example.com:65536/", false},
        {"https://example.com:-1/", false},
        {"https://example.com:abc/", false},
        {"http://example.com:8080abc/", false},
        {"http://127.0.0.1:8080:90/", false},
        // Paths: escapes decoded to their bytes, dot segments resolved, query
        // and fragment apart.
        {"https://example.com/a%20b", true, "https", "example.com", "/a b", true},
        {"https://example.com/a%2Fb", true, "https", "example.com", "/a/b", true},
        {"http://example.com/%FF%FE", true, "http", "example.com", "/\xFF\xFE", true},
        {"https://example.com/%zz", true, "https", "example.com", "/%zz", true},
        {"http://example.com/path%2", true, "http", "example.com", "/path%2", true},
        {"https://example.com/\xC3\xA9", true, "https", "example.com", "/\xC3\xA9", true},
        {"http://example.com/\xFF", true, "http", "example.com", "/\xFF", true},
        {"http://example.com/./a/../b", true, "http", "example.com", "/b", true},
        {"http://example.com?q=1", true, "http", "example.com", "/", true},
        {"http://example.com#frag", true, "http", "example.com", "/", true},
        // Spaces and control characters anywhere.
        {"https://exa mple.com/", false},
        {"https://example.com/a b", false},
        {"http://example.com/path?q=a b", false},
        {"http://example.com/p#f g", false},
        {" http://example.com/", false},
        {"http://example.com/ ", false},
        {"http://example.com/\ttab", false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = parseUrl(c.text);
        ASSERT_EQ(url.has_value(), c.accepted);
        EXPECT_EQ(parseHttpUrl(c.text).has_value(), c.http);
        if (!url) continue;
        EXPECT_EQ(url->text, c.text);
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->path, c.path);
    }
}

// Forms some parsers guess at (a host read from the path, a scheme starting
// with a digit, empty or hyphen-edged DNS labels) are refused; international
// names give the ASCII form a connection resolves.
TEST(Url, RefusesGuessedFormsAndGivesAsciiHostNames) {
    for (const char* bad : {"http:///path", "http:/host/path", "1http://host/", "http://-host.com/",
                            "http://host-.com/", "http://.com/", "http://host..com/"}) {
        EXPECT_FALSE(parseUrl(bad).has_value()) << bad;
    }
    EXPECT_EQ(parseHttpUrl("http://m\xC3\xBCnchen.de/")->host, "xn--mnchen-3ya.de");
    EXPECT_EQ(parseHttpUrl("http://\xC3\x89XAMPLE.com/")->host, "xn--xample-9ua.com");
    EXPECT_FALSE(parseUrl("http://m%FFnchen.de/").has_value());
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
