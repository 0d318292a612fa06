#pragma once

#include <cstddef>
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
    // Follows up to 10 redirects, over http and https only.
    bool followRedirects = false;
    // Replies larger than this fail instead of filling memory.
    std::size_t maxResponseBytes = 32 * 1024 * 1024;
};

struct HttpResponse {
    long status = 0;
    std::string body;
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
};

}  // namespace qivra::platform
