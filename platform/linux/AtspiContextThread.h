#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

struct _GMainContext;

namespace qivra::platform {

// The one thread that uses libatspi (which is not for two threads at once):
// it runs the calls handed to it in the order they came, and the idle work
// (handling the bus's signals) before each call and whenever the GLib
// context it waits on has something ready. Between them it sleeps: nothing
// wakes it while no call comes and the bus says nothing.
// `call` may be made from any thread and waits for the answer; on the
// thread itself it runs inline. `callIfFree` answers only when the thread is
// neither running nor holding a call, so a caller that must not wait behind
// another application (the main thread) never does. `release` queues work
// without waiting and is safe after the owner has gone: what no thread will
// run any more runs on the releasing thread once the thread has ended.
class AtspiContextThread : public std::enable_shared_from_this<AtspiContextThread> {
public:
    using Task = std::function<void()>;

    // Starts the thread; `idle` runs on it before calls and after signals.
    static std::shared_ptr<AtspiContextThread> start(Task idle);
    // On the thread: from now on it waits between calls for the sources of
    // the context `sources` too (held until replaced), dispatching what
    // comes; none: for calls alone.
    void waitOn(_GMainContext* sources);
    // Ends the thread after the calls queued so far.
    void stop();
    ~AtspiContextThread();

    bool onThread() const { return std::this_thread::get_id() == id_; }

    template <class F>
    auto call(F work) -> std::invoke_result_t<F> {
        if (onThread()) return work();
        std::packaged_task<std::invoke_result_t<F>()> task(std::move(work));
        auto answer = task.get_future();
        enqueue([&task] { task(); }, false);
        return answer.get();
    }

    // The answer of `work` when the thread is free to run it at once; else
    // nothing, without waiting.
    template <class F>
    auto callIfFree(F work) -> std::optional<std::invoke_result_t<F>> {
        if (onThread()) return work();
        std::packaged_task<std::invoke_result_t<F>()> task(std::move(work));
        auto answer = task.get_future();
        if (!enqueue([&task] { task(); }, true)) return std::nullopt;
        return answer.get();
    }

    // Runs `work` on the thread later; at once on the caller's when the
    // thread has ended.
    void release(Task work);

private:
    AtspiContextThread() = default;
    // False (and nothing queued) when `onlyIfFree` and the thread is busy.
    bool enqueue(Task work, bool onlyIfFree);
    // Ends a wait for calls or signals; with the mutex held.
    void wake();
    void run(Task idle);
    // Sleeps until `sources_` has a source ready or `wake`, then handles it.
    void awaitSignals(const Task& idle, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable woken_;
    std::deque<Task> tasks_;
    bool running_ = false;  // a task is under way
    bool stopping_ = false;
    bool ended_ = false;
    _GMainContext* sources_ = nullptr;  // set and cleared on the thread, with the mutex held
    std::thread::id id_;
    std::thread thread_;
};

}  // namespace qivra::platform
