#include "platform/linux/AtspiContextThread.h"

namespace qivra::platform {

std::shared_ptr<AtspiContextThread> AtspiContextThread::start(
    Task idle, std::chrono::milliseconds idleInterval) {
    std::shared_ptr<AtspiContextThread> context(new AtspiContextThread);
    std::promise<void> started;
    auto ready = started.get_future();
    // The thread holds only a plain pointer: the owner's stop joins it first.
    context->thread_ = std::thread([raw = context.get(), idle = std::move(idle), idleInterval,
                                    started = std::move(started)]() mutable {
        raw->id_ = std::this_thread::get_id();
        started.set_value();
        raw->run(std::move(idle), idleInterval);
    });
    ready.wait();
    return context;
}

AtspiContextThread::~AtspiContextThread() {
    stop();
}

void AtspiContextThread::stop() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    woken_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool AtspiContextThread::enqueue(Task work, bool onlyIfFree) {
    {
        const std::lock_guard lock(mutex_);
        if (ended_) {
            // Nothing will run it there any more.
            work();
            return true;
        }
        if (onlyIfFree && (running_ || !tasks_.empty())) return false;
        tasks_.push_back(std::move(work));
    }
    woken_.notify_all();
    return true;
}

void AtspiContextThread::release(Task work) {
    if (onThread()) {
        work();
        return;
    }
    std::unique_lock lock(mutex_);
    if (ended_) {
        lock.unlock();
        work();
        return;
    }
    tasks_.push_back(std::move(work));
    lock.unlock();
    woken_.notify_all();
}

void AtspiContextThread::run(Task idle, std::chrono::milliseconds idleInterval) {
    std::unique_lock lock(mutex_);
    auto nextIdle = std::chrono::steady_clock::now();
    for (;;) {
        woken_.wait_until(lock, nextIdle, [this] { return stopping_ || !tasks_.empty(); });
        const bool idleDue = std::chrono::steady_clock::now() >= nextIdle;
        if (tasks_.empty() && stopping_) break;
        running_ = true;
        std::deque<Task> batch;
        batch.swap(tasks_);
        lock.unlock();
        // Signals that came meanwhile are handled before each call, as the
        // call's answer may depend on them.
        if (idle && idleDue && batch.empty()) idle();
        for (auto& task : batch) {
            if (idle) idle();
            task();
        }
        batch.clear();
        lock.lock();
        running_ = false;
        nextIdle = std::chrono::steady_clock::now() + idleInterval;
    }
    ended_ = true;
}

}  // namespace qivra::platform
