#include "platform/net/Url.h"

#include <arpa/inet.h>

#include <QUrl>
#include <algorithm>
#include <cctype>

#include "platform/text/PercentEncoding.h"

namespace qivra::platform {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool hasSpaceOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

// Every printable ASCII character but letters and digits. QUrl is given the
// URL as written, with only the bytes outside ASCII escaped, so that no text
// decoding changes a path's bytes.
constexpr std::string_view printablePunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// An IPv4 address in any form a connection reads ("127.1", "0x7f.0.0.1",
// "2130706433") written dotted, so that a loopback check sees what would be
// reached.
std::string dottedIfAddress(const std::string& host) {
    in_addr v4{};
    if (host.empty() || !std::isdigit(static_cast<unsigned char>(host.front())) ||
        inet_aton(host.c_str(), &v4) == 0) {
        return host;
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &v4, text, sizeof text);
    return text;
}

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
    if (text.empty() || hasSpaceOrControl(text)) return std::nullopt;
    const std::string ascii = percentEncoded(text, printablePunctuation);
    const QUrl given(QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size())),
                     QUrl::TolerantMode);
    if (!given.isValid() || given.scheme().isEmpty()) return std::nullopt;
    // "a/../b" names what a server is asked for: "b".
    const QUrl parsed = given.adjusted(QUrl::NormalizePathSegments);
    Url url;
    url.text = std::string(text);
    url.scheme = parsed.scheme().toLower().toStdString();
    const bool file = url.scheme == "file";
    // Only a file URL may leave out the authority ("file:/etc/hosts"): a
    // "mailto:" or "data:" has no host to reach.
    if (!file && text.substr(url.scheme.size(), 3) != "://") return std::nullopt;
    // The ASCII form a connection resolves ("xn--" for international names).
    std::string host = lowered(parsed.host(QUrl::EncodeUnicode).toStdString());
    // A link-local address's zone ("fe80::1%eth0") names an interface.
    if (host.find(':') != std::string::npos) host = host.substr(0, host.find('%'));
    if (file) {
        if (!host.empty() && host != "localhost") return std::nullopt;
        host.clear();
    } else if (host.empty()) {
        return std::nullopt;
    }
    url.host = dottedIfAddress(std::move(host));
    url.path = percentDecoded(parsed.path(QUrl::FullyEncoded).toStdString()).value_or("");
    if (url.path.empty()) {
        if (file) return std::nullopt;
        url.path = "/";
    }
    return url;
}

std::optional<Url> parseHttpUrl(std::string_view text) {
    auto url = parseUrl(text);
    if (!url || (url->scheme != "http" && url->scheme != "https") || url->host.empty()) {
        return std::nullopt;
    }
    return url;
}

bool isLoopbackHost(std::string_view host) {
    const std::string name = lowered(std::string(host));
    if (name == "localhost" || name.ends_with(".localhost")) return true;
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

bool isPrivateChannel(const Url& url) {
    return url.scheme == "https" || isLoopbackHost(url.host);
}

std::string percentEncodePath(std::string_view text) {
    return percentEncoded(text, urlPathAllowed);
}

}  // namespace qivra::platform
