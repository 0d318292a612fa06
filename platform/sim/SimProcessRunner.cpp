#include "platform/sim/SimProcessRunner.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "platform/sim/SimChildProcess.h"

namespace qivra::platform {

namespace {

constexpr const char* searchFolders[] = {"/usr/local/bin", "/usr/bin", "/bin"};

void keepUpTo(std::string& text, std::size_t limit, bool& reached) {
    if (limit == 0 || text.size() < limit) return;
    text.resize(limit);
    reached = true;
}

}  // namespace

void SimProcessRunner::addProgram(const std::string& path, ProcessResult result) {
    addProgram(path, [result](const Call&) { return result; });
}

void SimProcessRunner::addProgram(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    programs_[path] = Program{std::move(answer)};
}

void SimProcessRunner::addEndlessProgram(const std::string& path) {
    std::lock_guard lock(mutex_);
    programs_[path] = Program{};
}

std::vector<SimProcessRunner::Call> SimProcessRunner::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::pair<SimProcessRunner::Program, pid_t> SimProcessRunner::begin(Call& call) const {
    if (call.arguments.empty())
        throw std::system_error(EINVAL, std::generic_category(), "No program to run");
    std::lock_guard lock(mutex_);
    const std::string& name = call.arguments.front();
    auto found = programs_.end();
    if (name.find('/') != std::string::npos) {
        found = programs_.find(name);
    } else {
        for (const char* folder : searchFolders)
            if ((found = programs_.find(std::string(folder) + "/" + name)) != programs_.end())
                break;
    }
    if (found != programs_.end()) call.program = found->first;
    calls_.push_back(call);
    if (found == programs_.end())
        throw std::system_error(ENOENT, std::generic_category(), "Cannot run " + name);
    return {found->second, nextPid_++};
}

ProcessResult SimProcessRunner::run(const ProcessRequest& request, std::stop_token stop) const {
    Call call{Kind::run, request.arguments, {}, request.environment, request.workingDirectory, {}};
    const auto [program, pid] = begin(call);
    if (request.groups) request.groups->started(pid, false);
    ProcessResult result;
    if (program.answer) {
        result = program.answer(call);
        keepUpTo(result.output, request.outputLimit, result.outputLimitReached);
        keepUpTo(result.errorOutput, request.outputLimit, result.outputLimitReached);
    } else {
        if (!request.timeout) {
            std::mutex waiting;
            std::condition_variable_any never;
            std::unique_lock lock(waiting);
            never.wait(lock, stop, [] { return false; });
        }
        result.stopped = stop.stop_requested();
        result.timedOut = !result.stopped;
        result.signal = SIGTERM;
    }
    if (stop.stop_requested() && program.answer) result.stopped = true;
    if (request.groups) request.groups->reaped(pid);
    return result;
}

std::int32_t SimProcessRunner::start(const std::vector<std::string>& arguments,
                                     std::optional<std::vector<std::string>> environment) const {
    Call call{Kind::start, arguments, {}, std::move(environment), std::nullopt, {}};
    return begin(call).second;
}

std::unique_ptr<ChildProcess> SimProcessRunner::launch(const ProcessRequest& request,
                                                       std::string input) const {
    Call call{Kind::launch,        request.arguments,        {},
              request.environment, request.workingDirectory, std::move(input)};
    const auto [program, pid] = begin(call);
    std::optional<int> status;
    if (program.answer) {
        const auto result = program.answer(call);
        status = result.exitStatus.value_or(result.signal.value_or(0));
    }
    auto child = std::make_unique<SimChildProcess>(pid, request.groups);
    if (status) child->end(*status);
    return child;
}

TerminalChild SimProcessRunner::startInTerminal(const ProcessRequest& request, unsigned short,
                                                unsigned short) const {
    Call call{Kind::terminal,      request.arguments,        {},
              request.environment, request.workingDirectory, {}};
    begin(call);
    throw std::system_error(ENOSYS, std::generic_category(),
                            std::string(noTerminal) + " in the simulation");
}

}  // namespace qivra::platform
