#include "mcp/MCPReaderRelay.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "mcp/MCPJsonRpc.h"
#include "platform/time/TaskQueue.h"

namespace qivra::mcp {

MCPReaderRelay::MCPReaderRelay(int fd, MCPServer& server, std::size_t lineCap,
                               std::chrono::nanoseconds handOverAfter)
    : fd_(fd),
      server_(server),
      handOverAfter_(handOverAfter),
      alarm_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)),
      lines_([this](std::string_view line) { handleLine(line, server_); },
             [this, lineCap] {
                 const auto cap = std::to_string(lineCap);
                 server_.logDiagnostic("⚠️  stdin line exceeds " + cap +
                                       " bytes without a newline — dropping it.");
                 sendParseError("Line exceeds " + cap + " bytes", server_);
             },
             lineCap),
      buffer_(MCPLineReader::readSize) {
    if (alarm_ < 0) throw std::system_error(errno, std::system_category(), "timerfd_create");
}

MCPReaderRelay::~MCPReaderRelay() {
    ::close(alarm_);
}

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
    // The other thread must be free to read on, should the call last.
    return reader_ == std::this_thread::get_id() && callsRunning_ == 0 && !kept_ && !ended_;
}

void MCPReaderRelay::takeCall(std::function<void()> call) {
    kept_ = std::move(call);
}

void MCPReaderRelay::setAlarm(std::chrono::nanoseconds delay) {
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(delay.count() / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(delay.count() % 1'000'000'000);
    ::timerfd_settime(alarm_, 0, &when, nullptr);
}

void MCPReaderRelay::awaitAlarm(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    pollfd ringing{alarm_, POLLIN, 0};
    ::poll(&ringing, 1, -1);
    std::uint64_t rings = 0;
    [[maybe_unused]] const auto got = ::read(alarm_, &rings, sizeof rings);
    lock.lock();
}

void MCPReaderRelay::takeTurns(const std::function<void()>& atEnd) {
    std::unique_lock lock(mutex_);
    // The first thread here reads at once; otherwise the other thread reads:
    // wait until its offer is ripe, that is until the alarm rings. An offer
    // found already made is not yet ripe: the call may end before the alarm.
    bool reads = !std::exchange(started_, true);
    for (;; reads = false) {
        if (!reads) {
            do {
                awaitAlarm(lock);
            } while (!ended_ && !offered_);
        }
        if (ended_) return;
        if (offered_) {
            offered_ = false;  // the thread that offered runs its call on
            setAlarm({});
        }
        reader_ = std::this_thread::get_id();
        for (;;) {
            lock.unlock();
            const bool more = readOnce();
            std::function<void()> call = std::move(kept_);
            kept_ = nullptr;
            lock.lock();
            if (!more) {
                ended_ = true;
                reader_ = {};
                setAlarm(std::chrono::nanoseconds(1));  // the waiting thread stops too
                lock.unlock();
                atEnd();
                return;
            }
            if (!call) continue;
            offered_ = true;
            ++callsRunning_;
            setAlarm(handOverAfter_);
            lock.unlock();
            call();
            lock.lock();
            --callsRunning_;
            if (!offered_) break;  // the other thread took the input meanwhile
            offered_ = false;
            setAlarm({});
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
