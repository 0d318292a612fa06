#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/time/BackgroundQueue.h"

namespace qivra::platform {

// Work that runs off the main thread on the workers of a BackgroundQueue (so
// the virtual-time loop waits for it like any other worker), at most `width`
// tasks at once, started in the order they were queued. A worker is asked
// for only while fewer than `width` drain the queue: tasks queued together
// share those workers instead of taking a thread each. Queuing never blocks.
// Tasks must not throw. Destroying the pool drops the tasks that have not
// started; those under way run to their end, holding what they use.
class TaskPool {
public:
    TaskPool(BackgroundQueue& workers, std::size_t width);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    void async(Task task);
    // Returns once every task queued before the call has finished. Never
    // from one of the pool's own tasks.
    void waitUntilIdle();
    // Tasks under way, and tasks queued behind them.
    std::size_t running() const;
    std::size_t waiting() const;

private:
    struct State {
        explicit State(std::size_t width) : width(width) {}
        const std::size_t width;
        mutable std::mutex mutex;
        std::condition_variable idle;
        std::deque<Task> waiting;
        std::size_t draining = 0;  // workers taking tasks from `waiting`
    };
    // Runs `first`, then queued tasks until none is left.
    static void drain(const std::shared_ptr<State>& state, Task first);

    BackgroundQueue& workers_;
    std::shared_ptr<State> state_;
};

}  // namespace qivra::platform
