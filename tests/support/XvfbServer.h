#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "tests/support/ChildProcess.h"

namespace qivra::testing {

// An X server of the test's own, so the test can take it away and bring it
// back. Ready when constructed; ended by its PID. While a stopped server is
// down, its display number stays held, so a parallel test's server cannot
// take it before the test brings its own back.
class XvfbServer {
public:
    // On display `number` (released first if this process holds it), or on
    // a free one taken at random, well away from the numbers other servers
    // start at: a server that looks for the first free number races every
    // other test doing the same, and the one that restarts a stopped server
    // on its number.
    explicit XvfbServer(std::optional<int> number = std::nullopt) {
        if (number) {
            releaseHold(*number);
            if (!start(*number)) throw std::runtime_error("Xvfb did not start");
            return;
        }
        std::random_device seed;
        std::uniform_int_distribution<int> pick(1000, 30999);
        for (int attempt = 0; attempt < 20; ++attempt)
            if (start(pick(seed))) return;
        throw std::runtime_error("Xvfb did not start");
    }

    ~XvfbServer() {
        process_.reset();
        if (stopped_) releaseHold(number_);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    int number() const { return number_; }
    std::string display() const { return ":" + std::to_string(number_); }
    // Ends the server at once; its number stays held until a server is
    // started on it again or this one is destroyed.
    void stop() {
        process_->stop(SIGKILL);
        stopped_ = true;
        hold(number_);
    }

private:
    // Whether a server accepts connections on `number`; one that is taken
    // makes Xvfb end at once.
    bool start(int number) {
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("pipe");
        fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            "Xvfb", ":" + std::to_string(number), "-displayfd", std::to_string(ends[1]),
            "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        close(ends[1]);
        // The server writes its number once it accepts connections.
        std::string text;
        char c;
        while (read(ends[0], &c, 1) == 1 && c != '\n')
            text += c;
        close(ends[0]);
        if (text.empty()) {
            process_.reset();
            return false;
        }
        number_ = std::stoi(text);
        return true;
    }

    static std::map<int, int>& holds() {
        static std::map<int, int> sockets;
        return sockets;
    }

    // Servers choosing a free number skip one whose abstract socket is
    // bound; nothing listens on it, so clients are refused as by no server.
    static void hold(int number) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0)
            holds()[number] = fd;
        else
            close(fd);
    }

    static void releaseHold(int number) {
        const auto found = holds().find(number);
        if (found == holds().end()) return;
        close(found->second);
        holds().erase(found);
    }

    std::unique_ptr<ChildProcess> process_;
    int number_ = 0;
    bool stopped_ = false;
};

}  // namespace qivra::testing
