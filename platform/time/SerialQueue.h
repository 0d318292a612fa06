#pragma once

#include <utility>

#include "platform/time/TaskPool.h"

namespace qivra::platform {

// Work that runs off the main thread one item at a time, in the order it was
// queued, on the workers of a BackgroundQueue (so the virtual-time loop
// waits for it like any other worker). Queuing never blocks; a worker is
// started only while none is draining the queue. Tasks must not throw.
// Any thread may queue and wait; never wait on a task that waits for the
// waiting thread.
class SerialQueue {
public:
    explicit SerialQueue(BackgroundQueue& workers) : tasks_(workers, 1) {}
    // Waits for every queued task: they may use what the owner holds.
    ~SerialQueue() { tasks_.waitUntilIdle(); }
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Task task) { tasks_.async(std::move(task)); }
    // Returns once every task queued before the call has finished.
    void waitUntilIdle() { tasks_.waitUntilIdle(); }

private:
    TaskPool tasks_;
};

}  // namespace qivra::platform
