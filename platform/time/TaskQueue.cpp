#include "platform/time/TaskQueue.h"

#include <pthread.h>

#include <future>
#include <list>
#include <memory>

namespace qivra::mcp {

void nameCurrentThread(std::string_view label) {
    constexpr std::size_t limit = 15;
    while (label.size() > limit && label.find('.') != std::string_view::npos)
        label.remove_prefix(label.find('.') + 1);
    pthread_setname_np(pthread_self(), std::string(label.substr(0, limit)).c_str());
}

TaskQueue::TaskQueue(std::string label, int workers, std::chrono::milliseconds idleTime)
    : label_(std::move(label)), width_(workers), idleTime_(idleTime) {}

TaskQueue::~TaskQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // An item that queues more may start a worker meanwhile: join until none.
    for (;;) {
        std::list<platform::WorkerThreadList::Worker> workers;
        {
            std::lock_guard lock(mutex_);
            workers = workers_.takeAll();
        }
        if (workers.empty()) return;
        for (auto& worker : workers)
            worker.thread.join();
    }
}

void TaskQueue::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(task));
        // A waiting worker takes it; else one more starts, within the width.
        if (idle_ == 0 && live_ < width_) {
            auto& worker = workers_.add();
            ++live_;
            worker.thread = std::thread([this, &worker] { run(worker); });
        }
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

void TaskQueue::run(platform::WorkerThreadList::Worker& worker) {
    nameCurrentThread(label_);
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        const bool woken = changed_.wait_for(lock, idleTime_, [&] {
            return (stopping_ && waiting_.empty()) || (!waiting_.empty() && running_ < width_);
        });
        --idle_;
        // Idle too long, or stopping with nothing left to run. Work that
        // waits for a claimed slot keeps the worker.
        if (waiting_.empty()) break;
        if (!woken) continue;
        Task task = std::move(waiting_.front());
        waiting_.pop_front();
        ++running_;
        lock.unlock();
        task();
        task = nullptr;  // what it holds goes before the worker waits
        lock.lock();
        --running_;
    }
    // Decided under the same lock that async counts workers under: work
    // queued after this starts another.
    --live_;
    worker.finished = true;
}

}  // namespace qivra::mcp
