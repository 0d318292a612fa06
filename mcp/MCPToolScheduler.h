#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/time/TaskQueue.h"

namespace qivra::mcp {

// Takes tool calls off the reader thread. Tools that act on the user
// interface, the clipboard or the product's shortcuts run one at a time in
// submission order; every other call runs on a concurrent queue, at most four
// at once. An actuation call takes no concurrent slot.
//
// A call its queue could start at once may go to a runner instead of a
// worker: the thread reading the input, when another thread can read on
// while it runs the call itself. The call then holds its queue's slot as if
// a worker ran it, and starts without a hop to another thread.
class MCPToolScheduler {
public:
    static constexpr int concurrentSlots = 4;

    // Asked on the thread that submits.
    class Runner {
    public:
        virtual ~Runner() = default;
        // Whether the calling thread would run a call handed to it now.
        virtual bool canTakeCall() const = 0;
        // Follows a true canTakeCall() on the same thread: `call` runs soon
        // on this thread.
        virtual void takeCall(std::function<void()> call) = 0;
    };

    // The 27 tools that run on the serial actuation queue.
    static const std::set<std::string, std::less<>>& actuationToolNames();

    MCPToolScheduler();

    // Queues `work` (the whole call: pipeline and response), or hands it to
    // the runner, and returns at once; never runs it before returning and
    // never refuses it.
    void submit(std::string_view toolName, std::function<void()> work);
    // Set once, before any call is submitted; nullptr: workers only.
    void useRunner(Runner* runner) { runner_ = runner; }

private:
    Runner* runner_ = nullptr;
    TaskQueue concurrentQueue_;
    TaskQueue actuationQueue_;
};

}  // namespace qivra::mcp
