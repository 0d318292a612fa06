#pragma once

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace qivra::testing {

// An HTTPS server on 127.0.0.1 with a certificate made for this run, which
// a client takes as an extra CA file; the test gives it its routes.
class LoopbackHttpsServer {
public:
    explicit LoopbackHttpsServer(const std::filesystem::path& folder)
        : cert_(folder / "cert.pem"), key_(folder / "key.pem") {
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key_.string() + "' -out '" + cert_.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl failed");
        server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key_.c_str());
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::yield();
    }
    ~LoopbackHttpsServer() {
        server_->stop();
        thread_.join();
    }

    httplib::SSLServer& routes() { return *server_; }
    const std::filesystem::path& certificate() const { return cert_; }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    std::filesystem::path cert_;
    std::filesystem::path key_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace qivra::testing
