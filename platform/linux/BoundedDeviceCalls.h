#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace qivra::platform {

// Runs calls that may wait on a device or server without end, one at a
// time on a thread of its own, so that no caller waits longer than
// `answerTime`: a call whose answer has not come by then gives nothing to
// its caller and runs on, and every call made while it runs gives nothing
// at once instead of queueing behind it. The thread is started for a call
// and ends with it, so none waits while nothing is asked. Going away does
// not wait for a call still running (its thread ends after it). Any thread.
class BoundedDeviceCalls {
public:
    explicit BoundedDeviceCalls(std::chrono::milliseconds answerTime);
    BoundedDeviceCalls(const BoundedDeviceCalls&) = delete;
    BoundedDeviceCalls& operator=(const BoundedDeviceCalls&) = delete;

    // What `call` answered, or nothing when it did not answer in time or an
    // earlier call is still running. The call may outlive this object: it
    // must hold what it uses.
    template <class T>
    std::optional<T> run(std::function<T()> call) {
        auto answer = std::make_shared<std::optional<T>>();
        if (!runTask([call = std::move(call), answer] { *answer = call(); })) return std::nullopt;
        return std::move(*answer);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::function<void()> task;  // handed over, not yet taken
        bool running = false;
        std::uint64_t handed = 0;
        std::uint64_t finished = 0;
    };
    static void serve(const std::shared_ptr<State>& state);
    // Whether `task` ran to its end within the answer time.
    bool runTask(std::function<void()> task);

    const std::chrono::milliseconds answerTime_;
    const std::shared_ptr<State> state_;
};

}  // namespace qivra::platform
