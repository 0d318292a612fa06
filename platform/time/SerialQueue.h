#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/time/BackgroundQueue.h"

namespace qivra::platform {

// Work that runs off the main thread one item at a time, in the order it was
// queued, on the workers of a BackgroundQueue (so the virtual-time loop
// waits for it like any other worker). Queuing never blocks; a worker is
// started only while none is draining the queue. Tasks must not throw.
// Any thread may queue and wait; never wait on a task that waits for the
// waiting thread.
class SerialQueue {
public:
    explicit SerialQueue(BackgroundQueue& workers);
    // Waits for every queued task: they may use what the owner holds.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Task task);
    // Returns once every task queued before the call has finished.
    void waitUntilIdle();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        std::deque<Task> waiting;
        bool draining = false;
    };
    static void drain(const std::shared_ptr<State>& state);

    BackgroundQueue& workers_;
    std::shared_ptr<State> state_;
};

}  // namespace qivra::platform
