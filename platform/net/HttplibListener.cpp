#include "platform/net/HttplibListener.h"

#include <httplib.h>

#include <thread>

namespace qivra::platform {

struct HttplibListener::Running {
    httplib::Server server;
    std::thread thread;
    std::string host;
    std::uint16_t port = 0;
};

namespace {

HttpServerRequest requestOf(const httplib::Request& request, bool bodyTooLarge) {
    HttpServerRequest out{request.method, request.target, {}, {}, bodyTooLarge};
    for (const auto& [name, value] : request.headers)
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
            name != "LOCAL_PORT")
            out.headers.push_back({name, value});
    if (!bodyTooLarge) out.body = request.body;
    return out;
}

void answer(httplib::Response& response, const HttpServerResponse& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
}

}  // namespace

HttplibListener::HttplibListener() = default;

HttplibListener::~HttplibListener() {
    stop();
}

std::optional<std::string> HttplibListener::start(const HttpListenOptions& options,
                                                  Handler handler) {
    std::lock_guard lock(mutex_);
    if (running_) return "The listener is running already.";
    auto running = std::make_unique<Running>();
    auto& server = running->server;
    // One request per connection, as the endpoint promises ("Connection: close").
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(options.maxBodyBytes);
    server.set_read_timeout(
        std::chrono::duration_cast<std::chrono::microseconds>(options.readTimeout));
    server.set_write_timeout(std::chrono::seconds(5));
    const auto serve = [handler](const httplib::Request& request, httplib::Response& response) {
        answer(response, handler(requestOf(request, false)));
    };
    server.Get(".*", serve).Post(".*", serve).Put(".*", serve);
    server.Patch(".*", serve).Delete(".*", serve).Options(".*", serve);
    // The library refuses an oversized body itself (413) before any route:
    // the handler still decides the answer, knowing the body was too large.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [handler](const httplib::Request& request, httplib::Response& response) {
            if (response.status != 413) return httplib::Server::HandlerResponse::Unhandled;
            answer(response, handler(requestOf(request, true)));
            return httplib::Server::HandlerResponse::Handled;
        }));
    if (options.port == 0) {
        const int port = server.bind_to_any_port(options.host);
        if (port <= 0) return "Cannot listen on " + options.host + ": no free port.";
        running->port = static_cast<std::uint16_t>(port);
    } else {
        if (!server.bind_to_port(options.host, options.port))
            return "Cannot listen on " + options.host + " port " + std::to_string(options.port) +
                   ": the port is in use or not allowed.";
        running->port = options.port;
    }
    running->host = options.host;
    running->thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
    running_ = std::move(running);
    return std::nullopt;
}

void HttplibListener::stop() {
    std::unique_ptr<Running> running;
    {
        std::lock_guard lock(mutex_);
        running = std::move(running_);
    }
    if (!running) return;
    running->server.stop();
    running->thread.join();
}

bool HttplibListener::isListening() const {
    std::lock_guard lock(mutex_);
    return running_ != nullptr;
}

std::string HttplibListener::boundHost() const {
    std::lock_guard lock(mutex_);
    return running_ ? running_->host : std::string();
}

std::uint16_t HttplibListener::boundPort() const {
    std::lock_guard lock(mutex_);
    return running_ ? running_->port : 0;
}

}  // namespace qivra::platform
