#include "mcp/tools/ShellSessionTool.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <system_error>
#include <thread>

#include "mcp/MCPPolicy.h"
#include "mcp/tools/ChildEnvironment.h"
#include "mcp/tools/ToolNames.h"
#include "platform/paths/Tilde.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Utf8.h"

namespace qivra::mcp {

namespace {

constexpr unsigned short terminalRows = 40;
constexpr unsigned short terminalColumns = 140;
constexpr double reapAfterSeconds = 600;
constexpr double readPollSeconds = 0.1;
constexpr double maximumWaitSeconds = 60;
// How long a terminated session gets before SIGKILL, and how long a read
// after the shell's exit waits for the output still in the terminal.
constexpr auto killGrace = platform::seconds(0.5);
constexpr auto lastOutputWait = std::chrono::milliseconds(500);

const char* const startNote =
    "Session persists across tool calls. Use action='send' to type into it, action='read' to "
    "fetch output (pass the returned cursor as since_cursor next time), action='kill' when done.";

}  // namespace

// One shell on its terminal. The ring and the writer's queue have a lock of
// their own, so the reader and writer threads never wait for the tool's
// lock; the threads hold the session, which closes the master when the
// last of them lets go.
class ShellSessionTool::Session {
public:
    Session(std::string name, platform::TerminalChild child, platform::MonotonicTime startedAt)
        : name(std::move(name)),
          startedAt(startedAt),
          process_(std::move(child.process)),
          master_(std::move(child.master)),
          wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    static void run(const std::shared_ptr<Session>& session) {
        std::thread([session] { session->readLoop(); }).detach();
        std::thread([session] { session->writeLoop(); }).detach();
    }

    pid_t pid() const { return process_->pid(); }

    // The shell's exit status and when the tool first saw it, once what the
    // shell wrote has been collected (or has had its moment: jobs it left
    // may hold the terminal open). Callers hold the tool's lock.
    std::optional<platform::ChildProcess::Exit> exit(platform::MonotonicTime now) {
        if (exitSeen_) return exitSeen_;
        const auto exit = process_->exit();
        if (!exit) return std::nullopt;
        {
            std::lock_guard lock(mutex_);
            if (!readerEnded_ && std::chrono::steady_clock::now() - exit->at < lastOutputWait)
                return std::nullopt;
        }
        exitSeen_ = platform::ChildProcess::Exit{exit->status, now};
        return exitSeen_;
    }

    void type(std::string bytes) {
        {
            std::lock_guard lock(mutex_);
            pending_ += bytes;
        }
        changed_.notify_all();
    }

    std::int64_t total() const {
        std::lock_guard lock(mutex_);
        return bufferStart_ + static_cast<std::int64_t>(buffer_.size());
    }
    std::size_t buffered() const {
        std::lock_guard lock(mutex_);
        return buffer_.size();
    }

    nlohmann::json readAnswer(std::int64_t since) const {
        std::lock_guard lock(mutex_);
        const std::int64_t start = std::max(since, bufferStart_);
        const std::int64_t end = bufferStart_ + static_cast<std::int64_t>(buffer_.size());
        nlohmann::json answer = {{"session", name}};
        std::string output;
        if (start < end) {
            const auto from = static_cast<std::size_t>(start - bufferStart_);
            output = buffer_.substr(from, readBytes);
            if (buffer_.size() - from > readBytes) answer["more"] = true;
        }
        answer["cursor"] = start + static_cast<std::int64_t>(output.size());
        answer["output"] = platform::repairedUtf8(output);
        if (since < bufferStart_) answer["dropped_bytes"] = bufferStart_ - since;
        return answer;
    }

    // Every process of the session gets `signal`; after SIGTERM those still
    // there get SIGKILL once the grace has passed. Then the threads stop and
    // the master closes.
    void end(int signal, platform::Sleeper& sleeper) {
        process_->signal(signal);
        platform::signalSession(pid(), signal);
        if (signal != SIGKILL && platform::sessionHasProcesses(pid())) {
            sleeper.sleepFor(killGrace);
            process_->signal(SIGKILL);
            platform::signalSession(pid(), SIGKILL);
        }
        close();
    }

    void close() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        const std::uint64_t one = 1;
        [[maybe_unused]] auto ignored = ::write(wake_.get(), &one, sizeof one);
    }

    const std::string name;
    const platform::MonotonicTime startedAt;
    bool outputReadAfterExit = false;  // guarded by the tool's lock
    bool hasExited() const { return process_->exit().has_value(); }
    void waitForExit() const { process_->waitForExit(); }

private:
    bool closing() const {
        std::lock_guard lock(mutex_);
        return closing_;
    }

    // Waits until the master (or the wake descriptor) is ready for `events`;
    // false once the session closes.
    bool waitFor(short events) const {
        pollfd fds[2] = {{master_.get(), events, 0}, {wake_.get(), POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0)
            if (errno != EINTR) return false;
        return fds[1].revents == 0 && !closing();
    }

    void readLoop() {
        char chunk[65536];
        for (;;) {
            if (!waitFor(POLLIN)) break;
            const ssize_t got = ::read(master_.get(), chunk, sizeof chunk);
            if (got > 0) {
                append({chunk, static_cast<std::size_t>(got)});
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                break;  // EIO: nobody holds the terminal any more
            }
        }
        {
            std::lock_guard lock(mutex_);
            readerEnded_ = true;
        }
        changed_.notify_all();
    }

    void append(std::string_view bytes) {
        std::lock_guard lock(mutex_);
        buffer_ += bytes;
        if (buffer_.size() > keptBytes) {
            const auto dropped = buffer_.size() - keptBytes;
            buffer_.erase(0, dropped);
            bufferStart_ += static_cast<std::int64_t>(dropped);
        }
    }

    void writeLoop() {
        for (;;) {
            std::string bytes;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return closing_ || !pending_.empty(); });
                if (closing_) return;
                bytes.swap(pending_);
            }
            std::size_t written = 0;
            while (written < bytes.size()) {
                const ssize_t n =
                    ::write(master_.get(), bytes.data() + written, bytes.size() - written);
                if (n > 0) {
                    written += static_cast<std::size_t>(n);
                } else if (n < 0 && errno == EAGAIN) {
                    if (!waitFor(POLLOUT)) return;
                } else if (n < 0 && errno != EINTR) {
                    break;  // write failures are dropped, as the shell has gone
                }
            }
        }
    }

    const std::unique_ptr<platform::ChildProcess> process_;
    const platform::FileDescriptor master_;
    const platform::FileDescriptor wake_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string buffer_;
    std::int64_t bufferStart_ = 0;
    std::string pending_;
    bool closing_ = false;
    bool readerEnded_ = false;
    std::optional<platform::ChildProcess::Exit> exitSeen_;  // guarded by the tool's lock
};

ShellSessionTool::ShellSessionTool(Setup setup) : setup_(std::move(setup)) {}

ShellSessionTool::~ShellSessionTool() {
    std::lock_guard lock(mutex_);
    for (auto& [name, session] : sessions_) {
        session->end(SIGKILL, setup_.sleeper);
        session->waitForExit();  // its reaper tells `children`, which may go next
    }
}

ToolResult ShellSessionTool::handle(const ToolArguments& arguments) {
    reap();
    const auto action = stringArgument("action", arguments).value_or("list");
    if (action == "start") return start(arguments);
    if (action == "send") return send(arguments);
    if (action == "read") return read(arguments);
    if (action == "kill") return kill(arguments);
    if (action == "list") return list();
    return toolErrorResult("action must be one of: start, send, read, kill, list", "INVALID_ARGS");
}

void ShellSessionTool::reap() {
    std::lock_guard lock(mutex_);
    const auto now = setup_.clock.now();
    std::erase_if(sessions_, [&](const auto& entry) {
        auto& session = *entry.second;
        const auto exit = session.exit(now);
        const bool due = exit && (session.outputReadAfterExit ||
                                  now - exit->at > std::chrono::duration<double>(reapAfterSeconds));
        if (due) entry.second->close();
        return due;
    });
}

std::shared_ptr<ShellSessionTool::Session> ShellSessionTool::find(
    const ToolArguments& arguments) const {
    const auto name = stringArgument("session", arguments);
    if (name && isValidToolName(*name)) {
        const auto found = sessions_.find(*name);
        return found == sessions_.end() ? nullptr : found->second;
    }
    return sessions_.size() == 1 ? sessions_.begin()->second : nullptr;
}

ToolResult ShellSessionTool::notFound() const {
    std::string names;
    for (const auto& [name, session] : sessions_)  // a map: ascending already
        names += (names.empty() ? "" : ", ") + name;
    return toolErrorResult("Session not found or exited. Known sessions: [" + names +
                               "]. Pass 'session' explicitly (required when 0 or 2+ sessions "
                               "exist), or start one with action='start'.",
                           "INVALID_ARGS");
}

std::string ShellSessionTool::loginShell() const {
    std::optional<std::string> variable;
    if (setup_.environment) variable = setup_.environment("SHELL");
    for (const auto& candidate : {setup_.accountShell, variable})
        if (candidate && setup_.policy.isAllowedShell(*candidate)) return *candidate;
    return "/bin/sh";
}

ToolResult ShellSessionTool::start(const ToolArguments& arguments) {
    std::lock_guard lock(mutex_);
    const auto now = setup_.clock.now();
    const auto running = std::count_if(sessions_.begin(), sessions_.end(),
                                       [&](const auto& entry) { return !entry.second->exit(now); });
    if (running >= maximumRunning)
        return toolErrorResult("Too many live sessions (max " + std::to_string(maximumRunning) +
                                   "). Kill one first (action='kill').",
                               "TOOL_FAILED");
    auto name = stringArgument("session", arguments);
    if (!name || !isValidToolName(*name)) {
        for (int number = 1;; ++number) {
            name = "shell-" + std::to_string(number);
            if (!sessions_.contains(*name)) break;
        }
    }
    if (const auto found = sessions_.find(*name);
        found != sessions_.end() && !found->second->exit(now))
        return toolErrorResult("Session '" + *name + "' already running (pid " +
                                   std::to_string(found->second->pid()) +
                                   "). Use send/read, or kill it first.",
                               "INVALID_ARGS");
    const auto shell = stringArgument("shell", arguments).value_or(loginShell());
    if (!setup_.policy.isAllowedShell(shell))
        return toolErrorResult(
            "shell must be an absolute path to an installed interpreter listed in /etc/shells "
            "(e.g. /bin/bash, /bin/sh, /bin/zsh); got '" +
                shell + "'",
            "INVALID_ARGS");

    platform::ProcessRequest request{{shell, "-il"}, std::nullopt};
    request.environment =
        childEnvironment({"TERM=" + stringArgument("term", arguments).value_or("dumb")});
    if (const auto cwd = stringArgument("cwd", arguments))
        request.workingDirectory = platform::expandingTilde(*cwd, setup_.home);
    request.groups = &setup_.children;
    platform::TerminalChild child;
    try {
        child = setup_.processes.startInTerminal(request, terminalRows, terminalColumns);
    } catch (const std::system_error& error) {
        if (std::string_view(error.what()).starts_with(platform::ProcessRunner::noTerminal))
            return toolErrorResult("openpty failed: " + error.code().message(), "TOOL_FAILED");
        return toolErrorResult(std::string("Failed to start shell: ") + error.what(),
                               "TOOL_FAILED");
    }
    if (const auto old = sessions_.find(*name); old != sessions_.end()) old->second->close();
    auto session = std::make_shared<Session>(*name, std::move(child), now);
    sessions_[*name] = session;
    Session::run(session);
    if (const auto command = stringArgument("command", arguments)) session->type(*command + "\n");
    return toolJsonResult({{"session", *name}, {"pid", session->pid()}, {"note", startNote}});
}

ToolResult ShellSessionTool::send(const ToolArguments& arguments) {
    std::lock_guard lock(mutex_);
    const auto session = find(arguments);
    if (!session || session->exit(setup_.clock.now())) return notFound();
    const auto input = stringArgument("input", arguments);
    if (!input)
        return toolErrorResult("Required: input (text to send to the session)", "INVALID_ARGS");
    session->type(boolArgument("append_newline", arguments).value_or(true) ? *input + "\n"
                                                                           : *input);
    return toolJsonResult(
        {{"session", session->name}, {"sent_bytes", input->size()}, {"cursor", session->total()}});
}

ToolResult ShellSessionTool::read(const ToolArguments& arguments) {
    const auto since = intArgument("since_cursor", arguments).value_or(0);
    auto wait = doubleArgument("timeout_s", arguments).value_or(0);
    wait = wait > 0 ? std::min(wait, maximumWaitSeconds) : 0;
    const auto deadline = setup_.clock.now() + std::chrono::duration_cast<platform::Duration>(
                                                   std::chrono::duration<double>(wait));
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            const auto session = find(arguments);
            if (!session) return notFound();
            const auto exit = session->exit(setup_.clock.now());
            if (exit || since < session->total() || setup_.clock.now() >= deadline) {
                auto answer = session->readAnswer(since);
                answer["running"] = !exit;
                if (exit) {
                    answer["exit_code"] = exit->status;
                    session->outputReadAfterExit = true;
                }
                return toolJsonResult(answer);
            }
        }
        setup_.sleeper.sleepFor(platform::seconds(readPollSeconds));
    }
}

ToolResult ShellSessionTool::kill(const ToolArguments& arguments) {
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(mutex_);
        session = find(arguments);
        if (!session) return notFound();
        sessions_.erase(session->name);
    }
    // Outside the lock: the grace before SIGKILL holds up no other call.
    const auto signal = stringArgument("signal", arguments).value_or("TERM");
    std::string upper;
    for (char c : signal)
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (session->hasExited())
        session->close();
    else
        session->end(upper == "KILL" ? SIGKILL : SIGTERM, setup_.sleeper);
    return toolJsonResult({{"session", session->name}, {"killed", true}});
}

ToolResult ShellSessionTool::list() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Session>> ordered;
    for (const auto& [name, session] : sessions_)
        ordered.push_back(session);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->startedAt < b->startedAt; });
    const auto now = setup_.clock.now();
    nlohmann::json summaries = nlohmann::json::array();
    for (const auto& session : ordered) {
        const auto exit = session->exit(now);
        nlohmann::json summary = {
            {"session", session->name},
            {"pid", session->pid()},
            {"running", !exit},
            {"started_s_ago",
             std::chrono::duration_cast<std::chrono::seconds>(now - session->startedAt).count()},
            {"buffered_bytes", session->buffered()},
            {"cursor", session->total()}};
        if (exit) summary["exit_code"] = exit->status;
        summaries.push_back(summary);
    }
    return toolJsonResult({{"sessions", summaries}, {"count", summaries.size()}});
}

}  // namespace qivra::mcp
