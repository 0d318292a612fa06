#include "mcp/MCPReaderRelay.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "mcp/MCPJsonRpc.h"
#include "mcp/TaskQueue.h"

namespace qivra::mcp {

MCPReaderRelay::MCPReaderRelay(int fd, MCPServer& server, std::size_t lineCap)
    : fd_(fd),
      server_(server),
      lines_([this](std::string_view line) { handleLine(line, server_); },
             [this, lineCap] {
                 const auto cap = std::to_string(lineCap);
                 server_.logDiagnostic("⚠️  stdin line exceeds " + cap +
                                       " bytes without a newline — dropping it.");
                 sendParseError("Line exceeds " + cap + " bytes", server_);
             },
             lineCap),
      buffer_(MCPLineReader::readSize) {}

void MCPReaderRelay::run(const std::function<void()>& atEnd) {
    const auto turns = [this, &atEnd] {
        nameCurrentThread("qivra.mcp.stdin-reader");
        takeTurns(atEnd);
    };
    std::thread other(turns);
    turns();
    other.join();
}

bool MCPReaderRelay::canTakeCall() const {
    std::lock_guard lock(mutex_);
    return reader_ == std::this_thread::get_id() && waiting_ > 0 && !kept_;
}

void MCPReaderRelay::takeCall(std::function<void()> call) {
    kept_ = std::move(call);
}

void MCPReaderRelay::takeTurns(const std::function<void()>& atEnd) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++waiting_;
        if (awaitingOther_) turnFree_.notify_all();
        turnFree_.wait(lock, [&] { return ended_ || !turnTaken_; });
        --waiting_;
        if (ended_) return;
        turnTaken_ = true;
        reader_ = std::this_thread::get_id();
        if (!started_) {
            // From the first line on, a call can find the other thread waiting.
            started_ = true;
            awaitingOther_ = true;
            turnFree_.wait(lock, [&] { return waiting_ > 0; });
            awaitingOther_ = false;
        }
        lock.unlock();
        const bool more = readOnce();
        std::function<void()> call = std::move(kept_);
        kept_ = nullptr;
        lock.lock();
        turnTaken_ = false;
        reader_ = {};
        if (!more) {
            ended_ = true;
            lock.unlock();
            turnFree_.notify_all();
            atEnd();
            return;
        }
        if (call) {
            // The other thread was waiting (canTakeCall): it reads on.
            lock.unlock();
            turnFree_.notify_one();
            call();
            lock.lock();
        }
    }
}

bool MCPReaderRelay::readOnce() {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            lines_.consume({buffer_.data(), static_cast<std::size_t>(n)});
            return true;
        }
        if (n == 0) {
            server_.logDiagnostic("stdin closed, shutting down.");
            return false;
        }
        if (errno == EAGAIN) {
            // A non-blocking descriptor: wait for input rather than spin.
            pollfd ready{fd_, POLLIN, 0};
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            server_.logDiagnostic("stdin read failed (" + std::system_category().message(errno) +
                                  "), shutting down.");
            return false;
        }
    }
}

}  // namespace qivra::mcp
