#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/time/WorkerThreadList.h"

namespace qivra::mcp {

// Names the calling thread after a queue label. The system keeps 15
// characters, so leading dotted parts are dropped until the rest fits:
// "qivra.mcp.tools.actuation" becomes "tools.actuation".
void nameCurrentThread(std::string_view label);

// A queue of work run in submission order by at most `workers` named worker
// threads: one worker makes a serial queue, several a concurrent one whose
// width bounds how many items run at once. A caller may also run an item on
// its own thread in one of those places (claimIdleSlot). Workers start when
// work comes and end after `idleTime` without any, so a queue nobody uses
// holds no thread. The destructor runs what is still queued, then joins the
// workers; claimed slots must be released before.
class TaskQueue {
public:
    using Task = std::function<void()>;
    static constexpr std::chrono::milliseconds defaultIdleTime{10'000};

    // `label` names the worker threads.
    TaskQueue(std::string label, int workers, std::chrono::milliseconds idleTime = defaultIdleTime);
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    void async(Task task);
    // When the queue could start an item now (nothing waiting, fewer than
    // its width running), counts the caller's own item as running and
    // returns true: the caller runs it, then calls releaseSlot(). Items
    // queued meanwhile wait for that slot as for any other.
    bool claimIdleSlot();
    void releaseSlot();
    // On a serial queue: waits until everything queued before the call has
    // finished, at most `limit`; returns whether it all did.
    bool sync(std::chrono::nanoseconds limit = std::chrono::nanoseconds::max());

private:
    void run(platform::WorkerThreadList::Worker& worker);

    const std::string label_;
    const int width_;
    const std::chrono::milliseconds idleTime_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> waiting_;
    int running_ = 0;  // items under way, claimed slots included
    int live_ = 0;     // workers that have not ended
    int idle_ = 0;     // workers waiting for an item
    bool stopping_ = false;
    platform::WorkerThreadList workers_;
};

}  // namespace qivra::mcp
