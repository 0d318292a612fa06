#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace qivra::platform {

// One request as the listener read it: the request line's method and target
// (percent escapes and query kept), the headers in their order, and exactly
// Content-Length bytes of body. A body longer than the listener's limit is
// not read: `bodyTooLarge` is set and `body` is empty.
struct HttpServerRequest {
    std::string method;
    std::string target;
    std::vector<HttpHeader> headers;
    std::string body;
    bool bodyTooLarge = false;
};

// The answer: status line, "Content-Type", "Content-Length" and
// "Connection: close", then the body.
struct HttpServerResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

struct HttpListenOptions {
    // "127.0.0.1" for loopback only, "0.0.0.0" for every interface.
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;  // 0: any free port
    std::size_t maxBodyBytes = 65536;
    // A request whose next bytes take longer than this is dropped.
    Duration readTimeout = seconds(5);
};

// An HTTP/1.1 endpoint on a TCP port: one request per connection, each
// answered by the handler, which runs on the listener's own threads (several
// at once). Handlers must not throw.
class HttpListener {
public:
    using Handler = std::function<HttpServerResponse(const HttpServerRequest&)>;
    virtual ~HttpListener() = default;

    // Binds and starts serving; the error text when the port cannot be had.
    // Starting a started listener fails.
    virtual std::optional<std::string> start(const HttpListenOptions& options, Handler handler) = 0;
    // Stops accepting, waits for running handlers and closes the port.
    virtual void stop() = 0;
    virtual bool isListening() const = 0;
    // The bound address and port, for a started listener.
    virtual std::string boundHost() const = 0;
    virtual std::uint16_t boundPort() const = 0;
};

}  // namespace qivra::platform
