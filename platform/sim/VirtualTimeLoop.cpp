#include "platform/sim/VirtualTimeLoop.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace qivra::platform {

namespace {
// The loop whose async() started the current thread, if any. Only such
// workers count as busy; other threads may still post.
thread_local const VirtualTimeLoop* trackedLoop = nullptr;
}  // namespace

VirtualTimeLoop::VirtualTimeLoop(TimePoint start)
    : mainThread_(std::this_thread::get_id()), now_(start) {}

TimePoint VirtualTimeLoop::defaultStart() {
    return TimePoint(std::chrono::seconds(1767225600));  // 2026-01-01T00:00:00Z
}

VirtualTimeLoop::~VirtualTimeLoop() {
    std::unique_lock lock(mutex_);
    shuttingDown_ = true;
    for (auto& [key, sleeping] : sleepers_) {
        sleeping->woken = true;
        if (sleeping->tracked) ++busyWorkers_;
    }
    sleepers_.clear();
    changed_.notify_all();
    // Workers may still wait for the main thread; serve them until all end.
    auto allFinished = [this] {
        for (auto& worker : workers_)
            if (!worker.finished) return false;
        return true;
    };
    while (!allFinished()) {
        auto due = tasks_.begin();
        if (due != tasks_.end() && std::get<0>(due->first) <= now_) {
            Task task = std::move(due->second.second);
            taskKeys_.erase(due->second.first);
            tasks_.erase(due);
            lock.unlock();
            task();
            lock.lock();
        } else {
            changed_.wait(lock);
        }
    }
    std::list<Worker> workers;
    workers.swap(workers_);
    lock.unlock();
    for (auto& worker : workers)
        worker.thread.join();
}

TimePoint VirtualTimeLoop::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualTimeLoop::post(Task task) {
    postAfter(Duration::zero(), std::move(task));
}

TaskId VirtualTimeLoop::postAfter(Duration delay, Task task) {
    std::lock_guard lock(mutex_);
    const TaskId id = ++sequence_;
    const TaskKey key{now_ + std::max(delay, Duration::zero()), id};
    tasks_.emplace(key, std::make_pair(id, std::move(task)));
    taskKeys_.emplace(id, key);
    changed_.notify_all();
    return id;
}

bool VirtualTimeLoop::cancel(TaskId id) {
    std::lock_guard lock(mutex_);
    auto found = taskKeys_.find(id);
    if (found == taskKeys_.end()) return false;
    tasks_.erase(found->second);
    taskKeys_.erase(found);
    return true;
}

bool VirtualTimeLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

void VirtualTimeLoop::runOnMainAndWait(const std::function<void()>& fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    const bool tracked = trackedLoop == this;
    bool done = false;
    std::exception_ptr error;
    std::unique_lock lock(mutex_);
    const TaskId id = ++sequence_;
    const TaskKey key{now_, id};
    tasks_.emplace(key, std::make_pair(id, [&, tracked] {
                       try {
                           fn();
                       } catch (...) {
                           error = std::current_exception();
                       }
                       std::lock_guard inner(mutex_);
                       done = true;
                       // Busy again before the main thread can move time on.
                       if (tracked) ++busyWorkers_;
                       changed_.notify_all();
                   }));
    taskKeys_.emplace(id, key);
    if (tracked) --busyWorkers_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return done; });
    lock.unlock();
    if (error) std::rethrow_exception(error);
}

bool VirtualTimeLoop::sleepFor(Duration duration, std::stop_token stop) {
    if (isMainThread()) throw std::logic_error("sleepFor on the main thread would never wake");
    Sleeping sleeping;
    sleeping.tracked = trackedLoop == this;
    std::optional<SleepKey> key;  // set once registered
    // The callback takes the mutex, so it is registered without the mutex
    // held. It may run at once, before the sleeper is registered; both sides
    // decide under the mutex, so a stop is never missed.
    std::stop_callback onStop(stop, [&] {
        std::lock_guard inner(mutex_);
        sleeping.stopped = true;
        if (!key || sleeping.woken) return;
        sleeping.woken = true;
        sleepers_.erase(*key);
        if (sleeping.tracked) ++busyWorkers_;
        changed_.notify_all();
    });
    // Declared after onStop, so it is released before onStop deregisters.
    std::unique_lock lock(mutex_);
    if (shuttingDown_ || sleeping.stopped) return false;
    if (duration <= Duration::zero()) return true;
    key = SleepKey{now_ + duration, ++sequence_};
    sleepers_.emplace(*key, &sleeping);
    if (sleeping.tracked) --busyWorkers_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return sleeping.woken; });
    return sleeping.byTime;
}

void VirtualTimeLoop::async(Task task) {
    std::lock_guard lock(mutex_);
    reapFinished();
    ++busyWorkers_;
    auto& worker = workers_.emplace_back();
    worker.thread = std::thread([this, &worker, task = std::move(task)] {
        trackedLoop = this;
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard inner(mutex_);
        if (error && !workerError_) workerError_ = error;
        worker.finished = true;
        --busyWorkers_;
        changed_.notify_all();
    });
}

void VirtualTimeLoop::runUntilIdle() {
    std::unique_lock lock(mutex_);
    drive(lock, now_, nullptr);
}

void VirtualTimeLoop::advanceBy(Duration duration) {
    std::unique_lock lock(mutex_);
    drive(lock, now_ + std::max(duration, Duration::zero()), nullptr);
}

bool VirtualTimeLoop::runUntil(const std::function<bool()>& done, Duration limit) {
    std::unique_lock lock(mutex_);
    return drive(lock, now_ + std::max(limit, Duration::zero()), done);
}

std::size_t VirtualTimeLoop::pendingTasks() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

bool VirtualTimeLoop::drive(std::unique_lock<std::mutex>& lock, TimePoint until,
                            const std::function<bool()>& done) {
    if (!isMainThread()) throw std::logic_error("the virtual loop is driven from its main thread");
    for (;;) {
        if (done) {
            lock.unlock();
            const bool finished = done();
            lock.lock();
            if (finished) return true;
        }
        waitForWorkers(lock);
        auto due = tasks_.begin();
        if (due != tasks_.end() && std::get<0>(due->first) <= now_) {
            Task task = std::move(due->second.second);
            taskKeys_.erase(due->second.first);
            tasks_.erase(due);
            lock.unlock();
            task();
            lock.lock();
            continue;
        }
        if (workerError_) std::rethrow_exception(std::exchange(workerError_, nullptr));
        // Nothing is due and no worker runs: jump to the next event.
        TimePoint next = TimePoint::max();
        if (!tasks_.empty()) next = std::get<0>(tasks_.begin()->first);
        if (!sleepers_.empty()) next = std::min(next, std::get<0>(sleepers_.begin()->first));
        if (next > until) {
            now_ = std::max(now_, until);
            if (!done) return false;
            lock.unlock();
            const bool finished = done();
            lock.lock();
            return finished;
        }
        now_ = std::max(now_, next);
        wakeSleepersDue();
    }
}

void VirtualTimeLoop::waitForWorkers(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] {
        if (busyWorkers_ == 0) return true;
        return !tasks_.empty() && std::get<0>(tasks_.begin()->first) <= now_;
    });
}

void VirtualTimeLoop::wakeSleepersDue() {
    while (!sleepers_.empty() && std::get<0>(sleepers_.begin()->first) <= now_) {
        Sleeping* sleeping = sleepers_.begin()->second;
        sleepers_.erase(sleepers_.begin());
        sleeping->woken = true;
        sleeping->byTime = true;
        if (sleeping->tracked) ++busyWorkers_;
    }
    changed_.notify_all();
}

void VirtualTimeLoop::reapFinished() {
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
