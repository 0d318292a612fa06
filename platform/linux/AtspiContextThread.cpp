#include "platform/linux/AtspiContextThread.h"

#include <glib.h>

#include <utility>
#include <vector>

namespace qivra::platform {

std::shared_ptr<AtspiContextThread> AtspiContextThread::start(Task idle) {
    std::shared_ptr<AtspiContextThread> context(new AtspiContextThread);
    std::promise<void> started;
    auto ready = started.get_future();
    // The thread holds only a plain pointer: the owner's stop joins it first.
    context->thread_ = std::thread(
        [raw = context.get(), idle = std::move(idle), started = std::move(started)]() mutable {
            raw->id_ = std::this_thread::get_id();
            started.set_value();
            raw->run(std::move(idle));
        });
    ready.wait();
    return context;
}

AtspiContextThread::~AtspiContextThread() {
    stop();
    if (sources_) g_main_context_unref(sources_);
}

void AtspiContextThread::stop() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        wake();
    }
    if (thread_.joinable()) thread_.join();
}

void AtspiContextThread::waitOn(GMainContext* sources) {
    if (sources) g_main_context_ref(sources);
    GMainContext* before = nullptr;
    {
        const std::lock_guard lock(mutex_);
        before = std::exchange(sources_, sources);
    }
    if (before) g_main_context_unref(before);
}

void AtspiContextThread::wake() {
    woken_.notify_all();
    // A wake-up before the thread polls makes its poll return at once.
    if (sources_) g_main_context_wakeup(sources_);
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
        wake();
    }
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
    wake();
}

void AtspiContextThread::run(Task idle) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (tasks_.empty() && !stopping_) {
            if (sources_)
                awaitSignals(idle, lock);
            else
                woken_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            continue;
        }
        if (tasks_.empty()) break;
        running_ = true;
        std::deque<Task> batch;
        batch.swap(tasks_);
        lock.unlock();
        // Signals that came meanwhile are handled before each call, as the
        // call's answer may depend on them.
        for (auto& task : batch) {
            if (idle) idle();
            task();
        }
        batch.clear();
        lock.lock();
        running_ = false;
    }
    ended_ = true;
}

void AtspiContextThread::awaitSignals(const Task& idle, std::unique_lock<std::mutex>& lock) {
    // GLib's own iteration, split so that the thread counts as running only
    // while it handles what came, not while it sleeps.
    GMainContext* sources = sources_;
    lock.unlock();
    g_main_context_acquire(sources);
    gint priority = 0;
    g_main_context_prepare(sources, &priority);
    std::vector<GPollFD> fds(8);
    gint timeout = -1;
    gint count = 0;
    while ((count = g_main_context_query(sources, priority, &timeout, fds.data(),
                                         static_cast<gint>(fds.size()))) >
           static_cast<gint>(fds.size()))
        fds.resize(static_cast<std::size_t>(count));
    g_poll(fds.data(), static_cast<guint>(count), timeout);
    lock.lock();
    running_ = true;
    lock.unlock();
    if (g_main_context_check(sources, priority, fds.data(), count))
        g_main_context_dispatch(sources);
    g_main_context_release(sources);
    if (idle) idle();
    lock.lock();
    running_ = false;
}

}  // namespace qivra::platform
