#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/process/ProcessGroups.h"
#include "platform/time/Clock.h"
#include "platform/time/MonotonicClock.h"

namespace qivra::platform {

struct ProcessRequest {
    // The program (looked up in PATH when it has no slash), then its
    // arguments; never handed to a shell.
    std::vector<std::string> arguments;
    // After this long the child's process group gets SIGTERM, then SIGKILL
    // once `terminationGrace` has passed; none waits for the exit.
    std::optional<Duration> timeout;
    // "NAME=value" entries; none: this process's own environment.
    std::optional<std::vector<std::string>> environment = std::nullopt;
    // The child's current folder; none: this process's.
    std::optional<std::string> workingDirectory = std::nullopt;
    // Bytes kept of each output stream; past it the group is ended as on a
    // time-out and `outputLimitReached` set. 0: no limit.
    std::size_t outputLimit = 0;
    // Told of the child's group from its start until it is reaped.
    ProcessGroups* groups = nullptr;
};

struct ProcessResult {
    std::optional<int> exitStatus;  // when the child exited
    std::optional<int> signal;      // when a signal ended it
    bool timedOut = false;
    bool stopped = false;  // the caller's stop token ended it
    bool outputLimitReached = false;
    std::string output;       // standard output
    std::string errorOutput;  // standard error
};

// This process's environment ("NAME=value") with `added` set on top, each
// replacing a variable of its name.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& added);

// A child started to live on while its starter goes on: a thread of its own
// reaps it. Signals reach its process group (or its whole session, for a
// terminal's shell) only until it is reaped, so a reused pid is never hit.
// Any thread.
class ChildProcess {
public:
    struct Exit {
        int status = 0;  // the exit status, or the number of the signal that ended it
        MonotonicTime at{};
    };

    virtual ~ChildProcess() = default;
    virtual pid_t pid() const = 0;
    virtual std::optional<Exit> exit() const = 0;
    bool isRunning() const { return !exit(); }
    // Blocks until the child has been reaped.
    virtual Exit waitForExit() const = 0;
    // `signal` to the group or session while the child runs; false once it
    // has exited.
    virtual bool signal(int signal) const = 0;
};

// A shell on a new pseudo-terminal, leading a session of its own.
struct TerminalChild {
    std::unique_ptr<ChildProcess> process;
    FileDescriptor master;  // non-blocking, close-on-exec
};

// Runs external programs: the seam. `PosixProcessRunner` (platform/linux/)
// starts real children, `SimProcessRunner` (platform/sim/) answers for fake
// ones; a program's main picks one and hands it down. Every real child
// starts as a program of its own, not as a copy of this process's state:
// signal mask empty and every signal's handling at its default (the
// application blocks SIGINT and SIGTERM for its own shutdown, and the MCP
// server ignores SIGPIPE), no descriptor but the three standard ones,
// standard input at /dev/null, and its own process group so a time-out
// ends everything it started. Both output pipes are drained while it runs.
// Any thread.
class ProcessRunner {
public:
    static constexpr Duration terminationGrace = seconds(0.5);
    // How the failure of startInTerminal to open a terminal begins.
    static constexpr const char* noTerminal = "Cannot open a pseudo-terminal";

    virtual ~ProcessRunner() = default;

    // Runs `request` to its end and blocks the calling thread until the
    // child is gone: call it from a worker. Throws std::system_error when
    // the child cannot be started (no such program, no permission).
    virtual ProcessResult run(const ProcessRequest& request, std::stop_token stop = {}) const = 0;

    // Starts a program that lives on by itself (an application) with the same
    // clean start in a session of its own, its standard output and error at
    // /dev/null, and `environment` ("NAME=value"; none: this process's), and
    // returns its pid at once; it is reaped when it ends, so it never
    // lingers as a zombie. Throws std::system_error like run().
    virtual std::int32_t start(
        const std::vector<std::string>& arguments,
        std::optional<std::vector<std::string>> environment = std::nullopt) const = 0;

    // Starts `request` (its time-out and output limit unused) with `input` on
    // its standard input, written by a thread of its own and then closed, and
    // standard output and error at /dev/null. Throws like run().
    virtual std::unique_ptr<ChildProcess> launch(const ProcessRequest& request,
                                                 std::string input) const = 0;

    // Starts `request` (time-out and output limit unused) on a new
    // pseudo-terminal of `rows` x `columns`, as the leader of its own session
    // with the terminal as its controlling terminal. Throws like run(); a
    // folder that cannot be entered counts as a failed start.
    virtual TerminalChild startInTerminal(const ProcessRequest& request, unsigned short rows,
                                          unsigned short columns) const = 0;
};

}  // namespace qivra::platform
