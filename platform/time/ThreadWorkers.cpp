#include "platform/time/ThreadWorkers.h"

#include <stop_token>
#include <utility>

namespace qivra::platform {

ThreadWorkers::~ThreadWorkers() {
    shutdown();
    std::list<WorkerThreadList::Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers = workers_.takeAll();
    }
    for (auto& worker : workers)
        worker.thread.join();
}

void ThreadWorkers::shutdown(Task onWorkerEnd) {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
        if (onWorkerEnd) onWorkerEnd_ = std::move(onWorkerEnd);
    }
    wake_.notify_all();
    work_.notify_all();
}

bool ThreadWorkers::allFinished() {
    std::lock_guard lock(mutex_);
    return workers_.allFinished();
}

bool ThreadWorkers::sleepFor(Duration duration, std::stop_token stop) {
    // The callback takes the mutex, so it is registered before the mutex is
    // held (it may run at once) and deregistered after the lock is released.
    std::stop_callback onStop(stop, [this] {
        std::lock_guard inner(mutex_);
        wake_.notify_all();
    });
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (!shuttingDown_ && !stop.stop_requested()) {
        if (wake_.wait_until(lock, deadline) == std::cv_status::timeout) {
            return !shuttingDown_ && !stop.stop_requested();
        }
    }
    return false;
}

void ThreadWorkers::async(Task task) {
    std::lock_guard lock(mutex_);
    if (waiting_ > 0 && !shuttingDown_) {
        --waiting_;
        handed_.push_back(std::move(task));
        work_.notify_one();
        return;
    }
    auto& worker = workers_.add();
    worker.thread = std::thread(
        [this, &worker, task = std::move(task)]() mutable { serve(worker, std::move(task)); });
}

void ThreadWorkers::serve(WorkerThreadList::Worker& worker, Task task) {
    while (true) {
        task();
        task = nullptr;  // what it holds goes before the thread waits
        std::unique_lock lock(mutex_);
        if (!shuttingDown_) {
            ++waiting_;
            work_.wait_for(lock, idleTime, [this] { return !handed_.empty() || shuttingDown_; });
            if (!handed_.empty()) {
                // async counted this thread out of the waiting ones.
                task = std::move(handed_.front());
                handed_.pop_front();
                continue;
            }
            --waiting_;
        }
        worker.finished = true;
        // Told after the flag is set, so a waiter that checked too early
        // still hears of it.
        const Task told = onWorkerEnd_;
        lock.unlock();
        if (told) told();
        return;
    }
}

}  // namespace qivra::platform
