#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "platform/time/EventLoop.h"

namespace qivra::platform {

// The simulated time backend. Time stands still until a driver call moves
// it, and it only moves when every worker started through async() is either
// finished, sleeping, or waiting for the main thread. Runs are therefore
// deterministic and take no real time: "three edits 0.1 s apart give one
// save 0.4 s after the last" is an exact test.
//
// The thread that constructs the loop is its main thread and the only one
// that may call the driver functions.
class VirtualTimeLoop final : public EventLoop {
public:
    // 2026-01-01 00:00:00 UTC unless told otherwise.
    explicit VirtualTimeLoop(TimePoint start = defaultStart());
    ~VirtualTimeLoop() override;
    VirtualTimeLoop(const VirtualTimeLoop&) = delete;
    VirtualTimeLoop& operator=(const VirtualTimeLoop&) = delete;

    static TimePoint defaultStart();

    TimePoint now() const override;
    void post(Task task) override;
    TaskId postAfter(Duration delay, Task task) override;
    bool cancel(TaskId id) override;
    bool isMainThread() const override;
    void runOnMainAndWait(const std::function<void()>& fn) override;
    bool sleepFor(Duration duration, std::stop_token stop = {}) override;
    void async(Task task) override;

    // Drivers. Each runs due main-thread work and lets workers settle.
    // Runs what is due now without moving time.
    void runUntilIdle();
    // Moves time forward by `duration`, running everything that falls due
    // on the way, in time order (ties in posting order).
    void advanceBy(Duration duration);
    // Moves time event by event until `done` holds or `limit` has passed;
    // returns whether `done` holds.
    bool runUntil(const std::function<bool()>& done, Duration limit);
    // Number of tasks waiting on the main queue (due now or later).
    std::size_t pendingTasks() const;

private:
    struct Sleeping {
        bool woken = false;
        bool byTime = false;   // woken because its time came, not by a stop
        bool tracked = false;  // a worker of this loop, counted as busy
        bool stopped = false;  // its stop token fired
    };
    using TaskKey = std::tuple<TimePoint, std::uint64_t>;  // due time, sequence
    using SleepKey = std::tuple<TimePoint, std::uint64_t>;

    // Runs until nothing more happens at or before `until`; returns early when
    // `done` holds. With mutex_ held by `lock`.
    bool drive(std::unique_lock<std::mutex>& lock, TimePoint until,
               const std::function<bool()>& done);
    void waitForWorkers(std::unique_lock<std::mutex>& lock);
    void wakeSleepersDue();
    void reapFinished();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    const std::thread::id mainThread_;
    TimePoint now_;
    std::uint64_t sequence_ = 0;
    std::map<TaskKey, std::pair<TaskId, Task>> tasks_;
    std::map<TaskId, TaskKey> taskKeys_;
    std::map<SleepKey, Sleeping*> sleepers_;
    int busyWorkers_ = 0;
    bool shuttingDown_ = false;
    std::exception_ptr workerError_;  // rethrown by the next driver call
    struct Worker {
        std::thread thread;
        bool finished = false;
    };
    std::list<Worker> workers_;
};

}  // namespace qivra::platform
