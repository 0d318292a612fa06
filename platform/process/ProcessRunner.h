#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/time/Clock.h"

namespace qivra::platform {

struct ProcessRequest {
    // The program (looked up in PATH when it has no slash), then its
    // arguments; never handed to a shell.
    std::vector<std::string> arguments;
    // After this long the child's process group gets SIGTERM, then SIGKILL
    // once `terminationGrace` has passed; none waits for the exit.
    std::optional<Duration> timeout;
};

struct ProcessResult {
    std::optional<int> exitStatus;  // when the child exited
    std::optional<int> signal;      // when a signal ended it
    bool timedOut = false;
    bool stopped = false;     // the caller's stop token ended it
    std::string output;       // standard output
    std::string errorOutput;  // standard error
};

// Runs external programs. Every child starts as a program of its own, not
// as a copy of this process's state: signal mask empty and every signal's
// handling at its default (the application blocks SIGINT and SIGTERM for
// its own shutdown, and the MCP server ignores SIGPIPE), no descriptor but
// the three standard ones, standard input at /dev/null, and its own process
// group so a time-out ends everything it started. Both output pipes are
// drained while it runs. Blocks the calling thread until the child is gone:
// call it from a worker. Any thread.
class ProcessRunner {
public:
    static constexpr Duration terminationGrace = seconds(0.5);

    // Throws std::system_error when the child cannot be started (no such
    // program, no permission).
    ProcessResult run(const ProcessRequest& request, std::stop_token stop = {}) const;

    // Starts a program that lives on by itself (an application) with the same
    // clean start, its standard output and error at /dev/null, and returns its
    // pid at once; a thread of its own reaps it when it ends, so it never
    // lingers as a zombie. Throws std::system_error like run().
    std::int32_t start(const std::vector<std::string>& arguments) const;
};

}  // namespace qivra::platform
