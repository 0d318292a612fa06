#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/time/Clock.h"

namespace qivra::platform {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    // The whole exchange, connect to last byte.
    Duration timeout = seconds(60);
    // When set, an exchange that moves no byte for this long fails as timed
    // out, however long the whole may take.
    std::optional<Duration> idleTimeout = std::nullopt;
    // Follows up to 10 redirects, over http and https only.
    bool followRedirects = false;
    // With followRedirects: only to the same scheme, host and port, for a
    // request whose headers are meant for that site alone; a redirect
    // anywhere else fails with HttpError, nothing sent there.
    bool redirectsStayOnOrigin = false;
    // Replies larger than this fail instead of filling memory.
    std::size_t maxResponseBytes = 32 * 1024 * 1024;
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

// A GET whose body streams into a file. Redirects are followed (at most
// `maxRedirects`), but only to https or to this computer; the first address
// must be one of those too.
struct HttpDownloadRequest {
    std::string url;
    std::vector<HttpHeader> headers;
    // Created (0600) and written only when the final answer is 200; the
    // caller owns it afterwards, also on failure.
    std::filesystem::path destination;
    // A transfer that moves no byte for this long fails as timed out; its
    // total length is not limited.
    Duration stallTimeout = seconds(60);
    int maxRedirects = 5;
    // Bytes of the 200 answer received so far and its announced length (0
    // when the server announced none). Called on the downloading thread.
    std::function<void(std::uint64_t received, std::uint64_t expected)> progress;
};

struct HttpDownloadResponse {
    long status = 0;
    std::uint64_t bytes = 0;  // written to the destination
};

// A request that got no HTTP response: no connection, time-out, cancellation,
// an oversized reply. The message is the HTTP library's wording; it never
// holds header values (keys travel in headers).
class HttpError : public std::runtime_error {
public:
    enum class Kind { transport, timedOut, cancelled };
    HttpError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Sends one request and waits for its response on the calling thread, so
// call it from a worker. Requesting `stop` ends the wait at once with
// HttpError::Kind::cancelled. Redirects are followed only when the request
// asks; "HEAD" reads no body.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpResponse send(const HttpRequest& request, std::stop_token stop = {}) = 0;
    // Streams a resource to a file (see HttpDownloadRequest); throws
    // HttpError as `send` does, also when the file cannot be written.
    // Clients that cannot stream say so.
    virtual HttpDownloadResponse download(const HttpDownloadRequest& request,
                                          std::stop_token stop = {});
};

inline HttpDownloadResponse HttpClient::download(const HttpDownloadRequest&, std::stop_token) {
    throw HttpError(HttpError::Kind::transport, "This connection cannot download files.");
}

}  // namespace qivra::platform
