#pragma once

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "engine/remote/LocalSocket.h"

namespace qivra::testing {

// A client connection to a socket file, closed when the object goes.
class ClientSocket {
public:
    explicit ClientSocket(const std::filesystem::path& path) : fd_(remote::newStreamSocket()) {
        connected_ = fd_ >= 0 && remote::connectSocket(fd_, path);
    }
    ~ClientSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    bool connected() const { return connected_; }
    void send(std::string_view bytes) const {
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Everything the service sends until it ends its side, or `seconds` pass.
    std::string reply(int seconds = 10) const {
        std::string all;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto part = remote::readMessage(fd_, 1 << 16, std::chrono::milliseconds(100));
            if (!part.empty()) {
                all += part;
                continue;
            }
            char probe;
            if (::recv(fd_, &probe, 1, MSG_DONTWAIT | MSG_PEEK) == 0) break;  // end of file
        }
        return all;
    }

private:
    int fd_;
    bool connected_ = false;
};

// A socket file that nobody serves: bound, never listened on, closed.
inline void leaveUnservedSocket(const std::filesystem::path& path) {
    const int fd = remote::newStreamSocket();
    const auto address = remote::socketAddress(path);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
    ::close(fd);
}

// The id of a process that has ended and been reaped.
inline pid_t exitedPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace qivra::testing
