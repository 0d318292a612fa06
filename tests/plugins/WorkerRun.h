#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "models/commands/PluginResult.h"

#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::testing {

// Runs `fn` on a worker of `loop` (where plugins run) and drives virtual
// time until it returns; gives its result and the virtual seconds it took.
template <class F>
auto runOnWorker(platform::VirtualTimeLoop& loop, F fn) {
    using Result = decltype(fn());
    struct Outcome {
        Result result;
        double seconds;
    };
    std::optional<Result> result;
    platform::TimePoint end;
    std::atomic<bool> finished = false;
    const auto start = loop.now();
    loop.async([&] {
        result.emplace(fn());
        end = loop.now();  // the loop may jump ahead once nothing is left to run
        finished.store(true);
    });
    loop.runUntil([&] { return finished.load(); }, platform::seconds(3600));
    return Outcome{std::move(*result), platform::toSeconds(end - start)};
}

// A result as one text to compare: the output, "failure: <message>", or
// "(plain success)".
inline std::string described(const PluginResult& result) {
    if (auto output = result.output()) return *output;
    if (auto failure = result.failureMessage()) return "failure: " + *failure;
    return "(plain success)";
}

}  // namespace qivra::testing
