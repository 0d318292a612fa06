#pragma once

#include <memory>
#include <mutex>

#include "platform/net/HttpListener.h"

namespace qivra::platform {

// HttpListener over cpp-httplib: a thread accepts, a small pool answers.
// Any thread may start and stop it; stop never runs from a handler.
class HttplibListener final : public HttpListener {
public:
    HttplibListener();
    ~HttplibListener() override;
    HttplibListener(const HttplibListener&) = delete;
    HttplibListener& operator=(const HttplibListener&) = delete;

    std::optional<std::string> start(const HttpListenOptions& options, Handler handler) override;
    void stop() override;
    bool isListening() const override;
    std::string boundHost() const override;
    std::uint16_t boundPort() const override;

private:
    struct Running;
    mutable std::mutex mutex_;
    std::unique_ptr<Running> running_;
};

}  // namespace qivra::platform
