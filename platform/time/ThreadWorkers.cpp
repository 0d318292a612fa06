#include "platform/time/ThreadWorkers.h"

#include <stop_token>
#include <utility>

namespace qivra::platform {

ThreadWorkers::~ThreadWorkers() {
    shutdown();
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers)
        worker.thread.join();
}

void ThreadWorkers::shutdown() {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
    }
    wake_.notify_all();
}

bool ThreadWorkers::allFinished() {
    std::lock_guard lock(mutex_);
    for (const auto& worker : workers_)
        if (!worker.finished) return false;
    return true;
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
    reapFinished();
    auto& worker = workers_.emplace_back();
    worker.thread = std::thread([this, &worker, task = std::move(task)] {
        task();
        std::lock_guard inner(mutex_);
        worker.finished = true;
    });
}

void ThreadWorkers::reapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qivra::platform
