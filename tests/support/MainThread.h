#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "platform/time/MainQueue.h"

namespace qivra::testing {

// A main queue served by a thread of its own, standing in for the
// application's main thread where a test needs real threads and real time
// (sockets, blocking waits) rather than virtual time. Tasks still queued
// when it goes are dropped.
class MainThread final : public platform::MainQueue {
public:
    MainThread() : thread_([this] { run(); }) {}
    ~MainThread() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    MainThread(const MainThread&) = delete;
    MainThread& operator=(const MainThread&) = delete;

    void post(platform::Task task) override { postAfter({}, std::move(task)); }
    platform::TaskId postAfter(platform::Duration delay, platform::Task task) override {
        std::lock_guard lock(mutex_);
        const platform::TaskId id = ++lastId_;
        tasks_.emplace(Key{Clock::now() + delay, id}, std::move(task));
        changed_.notify_all();
        return id;
    }
    bool cancel(platform::TaskId id) override {
        std::lock_guard lock(mutex_);
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it)
            if (std::get<1>(it->first) == id) {
                tasks_.erase(it);
                return true;
            }
        return false;
    }
    bool isMainThread() const override { return std::this_thread::get_id() == thread_.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    using Key = std::tuple<Clock::time_point, platform::TaskId>;

    void run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (tasks_.empty()) {
                changed_.wait(lock);
            } else if (const auto due = std::get<0>(tasks_.begin()->first); due > Clock::now()) {
                changed_.wait_until(lock, due);
            } else {
                platform::Task task = std::move(tasks_.begin()->second);
                tasks_.erase(tasks_.begin());
                lock.unlock();
                task();
                lock.lock();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Key, platform::Task> tasks_;
    platform::TaskId lastId_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qivra::testing
