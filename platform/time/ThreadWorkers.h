#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/time/BackgroundQueue.h"
#include "platform/time/Sleeper.h"
#include "platform/time/WorkerThreadList.h"

namespace qivra::platform {

// Real-time sleeping and background work on plain threads. Every task runs
// at once on a thread of its own; a thread whose task ended waits a while
// for the next one, since waking a waiting thread is much quicker than
// starting one (a hotkey's run starts on it). The destructor wakes every
// sleeper and joins every worker, so a shutdown never leaves a thread behind.
class ThreadWorkers final : public Sleeper, public BackgroundQueue {
public:
    // How long a thread waits for another task before it ends.
    static constexpr auto idleTime = std::chrono::seconds(10);

    ThreadWorkers() = default;
    ~ThreadWorkers() override;
    ThreadWorkers(const ThreadWorkers&) = delete;
    ThreadWorkers& operator=(const ThreadWorkers&) = delete;

    bool sleepFor(Duration duration, std::stop_token stop = {}) override;
    void async(Task task) override;

    // Wakes every sleeper (their sleepFor returns false) and makes later
    // sleeps return at once, so workers can run to their end; waiting
    // threads end. `onWorkerEnd` is called on each worker as it ends from
    // then on, so whoever waits for allFinished() can sleep until told.
    void shutdown(Task onWorkerEnd = {});
    bool allFinished();

private:
    // A worker's life: `task`, then each task handed to it while it waits.
    void serve(WorkerThreadList::Worker& worker, Task task);

    std::mutex mutex_;
    std::condition_variable wake_, work_;
    WorkerThreadList workers_;
    // Tasks handed to waiting threads, and how many threads wait without one.
    std::deque<Task> handed_;
    std::size_t waiting_ = 0;
    bool shuttingDown_ = false;
    Task onWorkerEnd_;
};

}  // namespace qivra::platform
