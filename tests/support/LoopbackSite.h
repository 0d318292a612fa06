#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <thread>

namespace qivra::testing {

// An HTTP site on 127.0.0.1 and an ephemeral port with the routes `routes`
// adds (a HEAD request is answered as its GET would be).
class LoopbackSite {
public:
    explicit LoopbackSite(const std::function<void(httplib::Server&)>& routes) {
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~LoopbackSite() { stop(); }
    LoopbackSite(const LoopbackSite&) = delete;
    LoopbackSite& operator=(const LoopbackSite&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Closes the port: requests then find nobody listening.
    void stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace qivra::testing
