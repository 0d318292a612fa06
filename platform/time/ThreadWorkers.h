#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/time/BackgroundQueue.h"
#include "platform/time/Sleeper.h"
#include "platform/time/WorkerThreadList.h"

namespace qivra::platform {

// Real-time sleeping and background work on plain threads. The destructor
// wakes every sleeper and joins every worker, so a shutdown never leaves a
// thread behind.
class ThreadWorkers final : public Sleeper, public BackgroundQueue {
public:
    ThreadWorkers() = default;
    ~ThreadWorkers() override;
    ThreadWorkers(const ThreadWorkers&) = delete;
    ThreadWorkers& operator=(const ThreadWorkers&) = delete;

    bool sleepFor(Duration duration, std::stop_token stop = {}) override;
    void async(Task task) override;

    // Wakes every sleeper (their sleepFor returns false) and makes later
    // sleeps return at once, so workers can run to their end.
    void shutdown();
    bool allFinished();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    WorkerThreadList workers_;
    bool shuttingDown_ = false;
};

}  // namespace qivra::platform
