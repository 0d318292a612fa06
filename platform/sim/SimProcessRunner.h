#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/process/ProcessRunner.h"

namespace qivra::platform {

// Runs fake programs, registered by absolute path, and records every call:
// its arguments, environment, working folder and input. A program named
// without a slash is looked up in /usr/local/bin, /usr/bin and /bin among
// the registered ones; an unknown program fails to start as a missing one
// does (std::system_error, ENOENT). Fake pids start at 100000 and are never
// signalled for real. Any thread.
class SimProcessRunner final : public ProcessRunner {
public:
    enum class Kind { run, start, launch, terminal };
    struct Call {
        Kind kind;
        std::vector<std::string> arguments;  // as requested, the program first
        std::string program;                 // the registered path it ran
        std::optional<std::vector<std::string>> environment;
        std::optional<std::string> workingDirectory;
        std::string input;  // launch's standard input
    };
    using Answer = std::function<ProcessResult(const Call&)>;

    // A program that answers every call with `result` (its exit status or
    // signal and its outputs), or with what `answer` makes of the call.
    void addProgram(const std::string& path, ProcessResult result);
    void addProgram(const std::string& path, Answer answer);
    // A program that runs until it is ended: run() returns once the stop
    // token asks (`stopped`) or, at once, when the request has a time-out
    // (`timedOut`), both as ended by SIGTERM; a launched one runs until
    // signalled.
    void addEndlessProgram(const std::string& path);

    std::vector<Call> calls() const;

    ProcessResult run(const ProcessRequest& request, std::stop_token stop = {}) const override;
    std::int32_t start(
        const std::vector<std::string>& arguments,
        std::optional<std::vector<std::string>> environment = std::nullopt) const override;
    std::unique_ptr<ChildProcess> launch(const ProcessRequest& request,
                                         std::string input) const override;
    // Records the call, then fails as a system without terminals would.
    TerminalChild startInTerminal(const ProcessRequest& request, unsigned short rows,
                                  unsigned short columns) const override;

private:
    struct Program {
        Answer answer;  // none: endless
    };
    // Records `call` with the path of its program, and returns the program
    // with a fresh pid; throws as a failed start when there is none.
    std::pair<Program, pid_t> begin(Call& call) const;

    mutable std::mutex mutex_;
    std::map<std::string, Program> programs_;
    mutable std::vector<Call> calls_;
    mutable pid_t nextPid_ = 100000;
};

}  // namespace qivra::platform
