#include "platform/net/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/text/PercentEncoding.h"

namespace qivra::platform {

namespace {

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || value == nullptr) {
        return std::nullopt;
    }
    std::string text(value);
    curl_free(value);
    return text;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
    std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
    if (!handle) return std::nullopt;
    const std::string input(text);
    // Non-default schemes (file:, custom) are parsed too; nothing guesses a
    // scheme for a bare word.
    if (curl_url_set(handle.get(), CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK) {
        return std::nullopt;
    }
    auto scheme = part(handle.get(), CURLUPART_SCHEME);
    if (!scheme) return std::nullopt;
    Url url;
    url.text = input;
    url.scheme = lowered(*scheme);
    std::string host = lowered(part(handle.get(), CURLUPART_HOST).value_or(""));
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    url.host = std::move(host);
    url.path = part(handle.get(), CURLUPART_PATH, CURLU_URLDECODE).value_or("");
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
