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
#include <vector>

namespace qivra::mcp {

// Names the calling thread after a queue label. The system keeps 15
// characters, so leading dotted parts are dropped until the rest fits:
// "qivra.mcp.tools.actuation" becomes "tools.actuation".
void nameCurrentThread(std::string_view label);

// A queue of work run in submission order by a fixed number of named worker
// threads: one worker makes a serial queue, several a concurrent one whose
// width bounds how many items run at once. The destructor runs what is
// still queued, then joins the workers.
class TaskQueue {
public:
    using Task = std::function<void()>;
    // `label` names the worker threads.
    TaskQueue(std::string label, int workers);
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    void async(Task task);
    // On a serial queue: waits until everything queued before the call has
    // finished, at most `limit`; returns whether it all did.
    bool sync(std::chrono::nanoseconds limit = std::chrono::nanoseconds::max());

private:
    void run();

    const std::string label_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> waiting_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace qivra::mcp
