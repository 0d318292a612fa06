#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qivra::mcp {

// Counts the tool calls that have not ended, so that the way out can let
// refused calls write their audit lines first. Any thread.
class CallsInFlight {
public:
    // Counts one call while it lives.
    class Call {
    public:
        explicit Call(CallsInFlight& calls) : calls_(calls) {
            std::lock_guard lock(calls_.mutex_);
            ++calls_.count_;
        }
        ~Call() {
            std::lock_guard lock(calls_.mutex_);
            if (--calls_.count_ == 0) calls_.ended_.notify_all();
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        CallsInFlight& calls_;
    };

    // Waits until no call runs, at most `limit`; whether none runs.
    bool awaitNone(std::chrono::nanoseconds limit) {
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, limit, [&] { return count_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    int count_ = 0;
};

}  // namespace qivra::mcp
