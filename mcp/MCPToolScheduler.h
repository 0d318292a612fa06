#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "mcp/TaskQueue.h"

namespace qivra::mcp {

// Takes tool calls off the reader thread. Tools that act on the user
// interface, the clipboard or the product's shortcuts run one at a time in
// submission order; every other call runs on a concurrent queue, at most four
// at once. An actuation call takes no concurrent slot.
class MCPToolScheduler {
public:
    static constexpr int concurrentSlots = 4;

    // The 27 tools that run on the serial actuation queue.
    static const std::set<std::string, std::less<>>& actuationToolNames();

    MCPToolScheduler();

    // Queues `work` (the whole call: pipeline and response) and returns at
    // once; never runs it on the caller's thread and never refuses it.
    void submit(std::string_view toolName, std::function<void()> work);

private:
    TaskQueue concurrentQueue_;
    TaskQueue actuationQueue_;
};

}  // namespace qivra::mcp
