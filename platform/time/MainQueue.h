#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/time/Clock.h"

namespace qivra::platform {

using Task = std::function<void()>;
using TaskId = std::uint64_t;

// The main thread's queue. The engine's state lives on the main thread;
// workers hand results back through post().
class MainQueue {
public:
    virtual ~MainQueue() = default;

    // Runs `task` on the main thread after everything already posted.
    virtual void post(Task task) = 0;
    // Runs `task` on the main thread once `delay` has passed. Tasks due at
    // the same time run in posting order.
    virtual TaskId postAfter(Duration delay, Task task) = 0;
    // Returns true when the task had not run yet and now never will.
    virtual bool cancel(TaskId id) = 0;
    virtual bool isMainThread() const = 0;

    // Runs `fn` on the main thread and returns when it has finished; inline
    // when already there. An exception thrown by `fn` reaches the caller.
    // Never call this from a worker while the main thread waits on that
    // worker: that deadlocks.
    virtual void runOnMainAndWait(const std::function<void()>& fn);
    // Runs `task` at once when called on the main thread, otherwise posts it.
    void runOnMain(Task task);

    // runOnMainAndWait with a result.
    template <class F>
    auto callOnMain(F&& fn) -> std::invoke_result_t<F&> {
        using Result = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<Result>) {
            runOnMainAndWait(fn);
        } else {
            std::optional<Result> result;
            runOnMainAndWait([&] { result.emplace(fn()); });
            return std::move(*result);
        }
    }
};

}  // namespace qivra::platform
