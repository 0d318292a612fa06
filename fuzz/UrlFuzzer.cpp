// The URL checks against libcurl's own reading of the same text. Whether a
// request keeps its headers private (https, or a host on this computer) is
// decided on our reading, and libcurl then connects on its own: a text both
// accept must give both readings the same answers, or a secret could go in
// the clear to a host the check took for this computer.
#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Url.h"

namespace {

struct Reading {
    std::string host;
    bool https = false;
    bool loopback = false;
};

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// A part of `url`; nothing when libcurl cannot give it (a host that has no
// ASCII form, for one: libcurl then connects nowhere).
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags) {
    char* value = nullptr;
    const CURLUcode result = curl_url_get(url, which, &value, flags);
    // libcurl 7.88 hands out the text also with some failures.
    const std::unique_ptr<char, TextDeleter> owned(value);
    if (result != CURLUE_OK || !owned) return std::nullopt;
    return std::string(owned.get());
}

// The host as the resolver gets it: the ASCII form of an international
// name, an IPv6 address without brackets, any IPv4 form inet_aton reads
// ("127.1", "0x7f.1") as the address it names.
std::string resolverHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    in_addr v4{};
    if (!host.empty() && std::isdigit(static_cast<unsigned char>(host.front())) &&
        inet_aton(host.c_str(), &v4) != 0) {
        char dotted[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &v4, dotted, sizeof dotted);
        return dotted;
    }
    return host;
}

// libcurl's reading, with the flags CURLOPT_URL sets.
std::optional<Reading> curlReading(const std::string& text) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(),
                             CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    const auto scheme = part(url.get(), CURLUPART_SCHEME, 0);
    const auto host = part(url.get(), CURLUPART_HOST, CURLU_PUNYCODE);
    if (!scheme || !host) return std::nullopt;
    Reading reading{resolverHost(*host), *scheme == "https", false};
    reading.loopback = qivra::platform::isLoopbackHost(reading.host);
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto ours = qivra::platform::parseUrl(text);
    if (!ours || ours->host.empty() || text.find('\0') != std::string::npos) return 0;
    const auto theirs = curlReading(text);
    if (!theirs) return 0;
    const bool https = ours->scheme == "https";
    const bool loopback = qivra::platform::isLoopbackHost(ours->host);
    if (https != theirs->https || loopback != theirs->loopback) {
        std::fprintf(stderr, "URL \"%s\": ours %s host \"%s\", libcurl's %s host \"%s\"\n",
                     text.c_str(), ours->scheme.c_str(), ours->host.c_str(),
                     theirs->https ? "https" : "other", theirs->host.c_str());
        std::abort();
    }
    return 0;
}
