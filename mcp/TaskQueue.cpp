#include "mcp/TaskQueue.h"

#include <pthread.h>

#include <future>
#include <memory>

namespace qivra::mcp {

void nameCurrentThread(std::string_view label) {
    constexpr std::size_t limit = 15;
    while (label.size() > limit && label.find('.') != std::string_view::npos)
        label.remove_prefix(label.find('.') + 1);
    pthread_setname_np(pthread_self(), std::string(label.substr(0, limit)).c_str());
}

TaskQueue::TaskQueue(std::string label, int workers) : label_(std::move(label)), width_(workers) {
    workers_.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this] { run(); });
}

TaskQueue::~TaskQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

void TaskQueue::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(task));
    }
    changed_.notify_one();
}

bool TaskQueue::claimIdleSlot() {
    std::lock_guard lock(mutex_);
    if (!waiting_.empty() || running_ >= width_) return false;
    ++running_;
    return true;
}

void TaskQueue::releaseSlot() {
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        --running_;
        queued = !waiting_.empty();
    }
    // A worker may be idle only because the slot was taken; with nothing
    // queued none is woken for nothing.
    if (queued) changed_.notify_one();
}

bool TaskQueue::sync(std::chrono::nanoseconds limit) {
    // Shared: when the wait gives up, the marker still runs later.
    auto reached = std::make_shared<std::promise<void>>();
    auto future = reached->get_future();
    async([reached] { reached->set_value(); });
    if (limit == std::chrono::nanoseconds::max()) {
        future.wait();
        return true;
    }
    return future.wait_for(limit) == std::future_status::ready;
}

void TaskQueue::run() {
    nameCurrentThread(label_);
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] {
            return (stopping_ && waiting_.empty()) || (!waiting_.empty() && running_ < width_);
        });
        if (waiting_.empty()) return;  // stopping, and nothing left to run
        Task task = std::move(waiting_.front());
        waiting_.pop_front();
        ++running_;
        lock.unlock();
        task();
        lock.lock();
        --running_;
    }
}

}  // namespace qivra::mcp
