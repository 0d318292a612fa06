#include "platform/linux/PosixProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/files/FileDescriptor.h"

extern char** environ;

namespace qivra::platform {

namespace {

using Steady = std::chrono::steady_clock;

// Without a pidfd (a kernel before 5.3) the exit is looked for this often
// once the pipes are closed, and the pipes for this long before then.
constexpr int exitPollMs = 2;
constexpr int pollSliceMs = 50;

// Milliseconds from now until `due`, rounded up, for poll: -1 for never.
int millisecondsUntil(Steady::time_point due) {
    if (due == Steady::time_point::max()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Steady::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, 24 * 3600 * 1000));
}

// Wakes a poll when the caller's stop is requested.
class StopWake {
public:
    explicit StopWake(const std::stop_token& stop)
        : fd_(stop.stop_possible() ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1),
          callback_(stop, Signal{fd_.get()}) {}
    int get() const { return fd_.get(); }

private:
    struct Signal {
        int fd;
        void operator()() const {
            if (fd < 0) return;
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
        }
    };
    FileDescriptor fd_;
    std::stop_callback<Signal> callback_;
};

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

struct Pipe {
    Pipe() {
        int fds[2];
        // Close-on-exec, so children started meanwhile by other threads never get them.
        if (::pipe2(fds, O_CLOEXEC) != 0) fail(errno, "Cannot make a pipe for a child");
        // Reads never wait: a program the child left running may hold the pipe open.
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        read = std::make_unique<FileDescriptor>(fds[0]);
        write = std::make_unique<FileDescriptor>(fds[1]);
    }
    std::unique_ptr<FileDescriptor> read, write;
};

// The attributes that make the child start clean: an empty signal mask,
// default handling of every signal, and a process group of its own (or a
// whole session, which no terminal's hang-up reaches).
class CleanStart {
public:
    explicit CleanStart(bool ownSession = false) {
        posix_spawnattr_init(&attributes_);
        sigset_t none, all;
        sigemptyset(&none);
        sigemptyset(&all);
        for (int signal = 1; signal < SIGRTMIN; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP) sigaddset(&all, signal);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(&attributes_,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                     (ownSession ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP));
    }
    ~CleanStart() { posix_spawnattr_destroy(&attributes_); }
    CleanStart(const CleanStart&) = delete;
    CleanStart& operator=(const CleanStart&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

class Descriptors {
public:
    // Input from `inputFd`, output and errors to these descriptors, each at
    // /dev/null when below 0; the child starts in `folder` when given.
    Descriptors(int outputFd, int errorFd, int inputFd = -1,
                const std::optional<std::string>& folder = std::nullopt) {
        posix_spawn_file_actions_init(&actions_);
        if (inputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions_, inputFd, 0);
        else
            posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        if (folder) posix_spawn_file_actions_addchdir_np(&actions_, folder->c_str());
        if (outputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions_, outputFd, 1);
        else
            posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
        if (errorFd >= 0)
            posix_spawn_file_actions_adddup2(&actions_, errorFd, 2);
        else
            posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
        // Whatever this process has open stays here: sockets, the keyring's
        // connection, the X display, descriptors opened without close-on-exec.
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    ~Descriptors() { posix_spawn_file_actions_destroy(&actions_); }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Reads what is there, keeping at most `limit` bytes in `into` (0: all);
// false once the pipe is at its end.
bool drain(int fd, std::string& into, std::size_t limit = 0) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            const auto room =
                limit == 0 ? static_cast<std::size_t>(got)
                           : std::min<std::size_t>(got, limit - std::min(limit, into.size()));
            into.append(buffer, room);
        } else if (got == 0) {
            return false;
        } else if (errno != EINTR) {
            return errno == EAGAIN;
        }
    }
}

void recordStatus(int status, ProcessResult& result) {
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The environment a request's child gets, as execve wants it.
class EnvironmentVector {
public:
    explicit EnvironmentVector(std::optional<std::vector<std::string>> entries)
        : entries_(std::move(entries)) {
        if (entries_) {
            vector_ = argumentVector(*entries_);
            pointer_ = vector_.data();
        }
    }
    char** get() const { return pointer_; }

private:
    std::optional<std::vector<std::string>> entries_;
    std::vector<char*> vector_;
    char** pointer_ = environ;
};

int terminationStatus(int status) {
    return WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
}

// The exit of a launched child, shared by its handle and its reaper thread.
class ExitRecord {
public:
    ExitRecord(pid_t pid, bool leadsSession, ProcessGroups* groups)
        : pid_(pid), leadsSession_(leadsSession), groups_(groups) {
        if (groups_) groups_->started(pid_, leadsSession_);
    }

    // Runs on the reaper thread: notes the exit while the pid is still held
    // (a zombie), then reaps it, so a signal never reaches a reused pid.
    void reap() {
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 &&
               errno == EINTR) {
        }
        int status = 0;
        {
            std::lock_guard lock(mutex_);
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            // Before the exit shows: whoever waits for it may then drop the list.
            if (groups_) groups_->reaped(pid_);
            exit_ = ChildProcess::Exit{terminationStatus(status), std::chrono::steady_clock::now()};
        }
        changed_.notify_all();
    }

    std::optional<ChildProcess::Exit> exit() const {
        std::lock_guard lock(mutex_);
        return exit_;
    }
    ChildProcess::Exit wait() const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return exit_.has_value(); });
        return *exit_;
    }
    bool signal(int signal) const {
        std::lock_guard lock(mutex_);
        if (exit_) return false;
        if (leadsSession_) signalSession(pid_, signal);
        return ::kill(-pid_, signal) == 0 || leadsSession_;
    }

private:
    const pid_t pid_;
    const bool leadsSession_;
    ProcessGroups* const groups_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<ChildProcess::Exit> exit_;
};

class LaunchedChild final : public ChildProcess {
public:
    LaunchedChild(pid_t pid, bool leadsSession, ProcessGroups* groups)
        : pid_(pid), record_(std::make_shared<ExitRecord>(pid, leadsSession, groups)) {
        std::thread([record = record_] { record->reap(); }).detach();
    }
    pid_t pid() const override { return pid_; }
    std::optional<Exit> exit() const override { return record_->exit(); }
    Exit waitForExit() const override { return record_->wait(); }
    bool signal(int signal) const override { return record_->signal(signal); }

private:
    const pid_t pid_;
    const std::shared_ptr<ExitRecord> record_;
};

}  // namespace

std::int32_t PosixProcessRunner::start(const std::vector<std::string>& arguments,
                                       std::optional<std::vector<std::string>> environment) const {
    if (arguments.empty()) fail(EINVAL, "No program to run");
    auto argv = argumentVector(arguments);
    const EnvironmentVector childEnvironment(std::move(environment));
    const CleanStart attributes(/*ownSession=*/true);
    const Descriptors descriptors(-1, -1);
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, argv[0], descriptors.get(), attributes.get(),
                                       argv.data(), childEnvironment.get()))
        fail(error, "Cannot run " + arguments.front());
    reapWhenDone(pid);
    return pid;
}

void reapWhenDone(std::int32_t pid) {
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

namespace {

// A group asked to end whose leader has gone: members that outlive the
// grace (they ignore SIGTERM) are killed. The leader's pid cannot be handed
// out again while its group has members.
void endGroupAt(pid_t group, std::chrono::steady_clock::time_point killAt) {
    while (::kill(-group, 0) == 0 && std::chrono::steady_clock::now() < killAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(-group, SIGKILL);
}

}  // namespace

ProcessResult PosixProcessRunner::run(const ProcessRequest& request, std::stop_token stop) const {
    if (request.arguments.empty()) fail(EINVAL, "No program to run");
    auto argv = argumentVector(request.arguments);

    const EnvironmentVector environment(request.environment);

    Pipe output, errors;
    const CleanStart attributes;
    const Descriptors descriptors(output.write->get(), errors.write->get(), -1,
                                  request.workingDirectory);
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, argv[0], descriptors.get(), attributes.get(),
                                       argv.data(), environment.get()))
        fail(error, "Cannot run " + request.arguments.front());
    output.write->reset();
    errors.write->reset();
    if (request.groups) request.groups->started(pid, false);
    const std::size_t limit = request.outputLimit;

    // The exit shows on a pidfd and a stop on an event descriptor, beside
    // the pipes, so one poll waits for whichever comes first.
    const FileDescriptor exited(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    const StopWake stopWake(stop);
    const bool waitsForAll = exited.get() >= 0 && (stopWake.get() >= 0 || !stop.stop_possible());

    ProcessResult result;
    const auto started = Steady::now();
    const auto timeoutAt =
        request.timeout ? started + std::chrono::duration_cast<Steady::duration>(*request.timeout)
                        : Steady::time_point::max();
    std::optional<Steady::time_point> killAt;
    bool outputOpen = true, errorsOpen = true;
    for (;;) {
        if (!killAt) {
            result.stopped = stop.stop_requested();
            result.timedOut = request.timeout && Steady::now() - started >= *request.timeout;
            result.outputLimitReached =
                limit > 0 && (result.output.size() >= limit || result.errorOutput.size() >= limit);
            if (result.stopped || result.timedOut || result.outputLimitReached) {
                ::kill(-pid, SIGTERM);
                killAt = Steady::now() + terminationGrace;
            }
        } else if (Steady::now() >= *killAt) {
            ::kill(-pid, SIGKILL);
            killAt = Steady::time_point::max();
        }
        // Once the group is being ended the stop has been seen: only the
        // exit and the SIGKILL's time are waited for.
        pollfd fds[4] = {{outputOpen ? output.read->get() : -1, POLLIN, 0},
                         {errorsOpen ? errors.read->get() : -1, POLLIN, 0},
                         {exited.get(), POLLIN, 0},
                         {killAt ? -1 : stopWake.get(), POLLIN, 0}};
        int wait = millisecondsUntil(killAt ? *killAt : timeoutAt);
        if (!waitsForAll) {
            const int slice = outputOpen || errorsOpen ? pollSliceMs : exitPollMs;
            wait = wait < 0 ? slice : std::min(wait, slice);
        }
        if (::poll(fds, 4, wait) < 0 && errno != EINTR)
            fail(errno, "Cannot read the output of " + request.arguments.front());
        if (outputOpen) outputOpen = drain(output.read->get(), result.output, limit);
        if (errorsOpen) errorsOpen = drain(errors.read->get(), result.errorOutput, limit);

        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended < 0 && errno != EINTR)
            fail(errno, "Cannot wait for " + request.arguments.front());
        if (ended == pid) {
            // What it wrote last is in the pipes already; programs it left
            // running may keep them open, and are not waited for.
            if (outputOpen) drain(output.read->get(), result.output, limit);
            if (errorsOpen) drain(errors.read->get(), result.errorOutput, limit);
            if (request.groups) request.groups->reaped(pid);
            if (killAt && *killAt != Steady::time_point::max()) endGroupAt(pid, *killAt);
            recordStatus(status, result);
            return result;
        }
    }
}

std::unique_ptr<ChildProcess> PosixProcessRunner::launch(const ProcessRequest& request,
                                                         std::string input) const {
    if (request.arguments.empty()) fail(EINVAL, "No program to run");
    auto argv = argumentVector(request.arguments);
    const EnvironmentVector environment(request.environment);
    Pipe feed;
    const CleanStart attributes;
    const Descriptors descriptors(-1, -1, feed.read->get(), request.workingDirectory);
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, argv[0], descriptors.get(), attributes.get(),
                                       argv.data(), environment.get()))
        fail(error, "Cannot run " + request.arguments.front());
    feed.read->reset();
    auto child = std::make_unique<LaunchedChild>(pid, false, request.groups);
    std::thread([input = std::move(input), fd = std::move(*feed.write)]() mutable {
        std::size_t written = 0;
        while (written < input.size()) {
            const ssize_t n = ::write(fd.get(), input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EINTR)
                break;  // the child went away (SIGPIPE is answered by EPIPE here)
        }
    }).detach();
    return child;
}

TerminalChild PosixProcessRunner::startInTerminal(const ProcessRequest& request,
                                                  unsigned short rows,
                                                  unsigned short columns) const {
    if (request.arguments.empty()) fail(EINVAL, "No program to run");
    // Everything the child needs is made before the fork: after it, only
    // async-signal-safe calls until exec.
    auto argv = argumentVector(request.arguments);
    const EnvironmentVector environment(request.environment);
    const char* folder = request.workingDirectory ? request.workingDirectory->c_str() : nullptr;
    int report[2];  // the child's errno when it cannot exec; closes on exec
    if (::pipe2(report, O_CLOEXEC) != 0) fail(errno, "Cannot make a pipe for a child");
    FileDescriptor reportRead(report[0]), reportWrite(report[1]);
    winsize size{rows, columns, 0, 0};
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) fail(errno, noTerminal);
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s = 1; s < NSIG; ++s)
            if (s != SIGKILL && s != SIGSTOP) ::signal(s, SIG_DFL);
        const int keep = report[1];
        if (keep > 3) ::close_range(3, static_cast<unsigned>(keep) - 1, 0);
        ::close_range(static_cast<unsigned>(keep) + 1, ~0U, 0);
        int error = 0;
        if (folder && ::chdir(folder) != 0)
            error = errno;
        else {
            ::execvpe(argv[0], argv.data(), environment.get());
            error = errno;
        }
        [[maybe_unused]] auto ignored = ::write(keep, &error, sizeof error);
        ::_exit(127);
    }
    FileDescriptor masterFd(master);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    reportWrite.reset();
    int error = 0;
    ssize_t got;
    while ((got = ::read(reportRead.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof error)) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        fail(error, "Cannot run " + request.arguments.front());
    }
    return {std::make_unique<LaunchedChild>(pid, true, request.groups), std::move(masterFd)};
}

}  // namespace qivra::platform
