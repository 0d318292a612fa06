#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "mcp/ToolResults.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::mcp {

// Runs one tool call on a worker of `loop`, as the server's tool queues do,
// moving virtual time through its waits; the loop's thread serves the hops
// of the simulated seams meanwhile. `took`, when given, receives the virtual
// time the call took.
inline ToolResult callOnWorker(platform::VirtualTimeLoop& loop,
                               const std::function<ToolResult()>& call,
                               platform::Duration* took = nullptr) {
    std::mutex mutex;
    std::optional<ToolResult> result;
    loop.async([&] {
        const auto start = loop.now();
        auto answer = call();
        std::lock_guard lock(mutex);
        if (took) *took = loop.now() - start;
        result = std::move(answer);
    });
    const bool done = loop.runUntil(
        [&] {
            std::lock_guard lock(mutex);
            return result.has_value();
        },
        platform::seconds(600));
    if (!done) throw std::runtime_error("the tool call did not finish");
    return *result;
}

}  // namespace qivra::mcp
