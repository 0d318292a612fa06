#include "platform/process/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/files/FileDescriptor.h"

extern char** environ;

namespace qivra::platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long one wait for output lasts before the child, the stop token and the
// time-out are looked at again; shorter once the pipes are closed, when only
// the exit is left to notice.
constexpr int pollSliceMs = 50;
constexpr int exitPollMs = 2;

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
// default handling of every signal, and a process group of its own.
class CleanStart {
public:
    CleanStart() {
        posix_spawnattr_init(&attributes_);
        sigset_t none, all;
        sigemptyset(&none);
        sigemptyset(&all);
        for (int signal = 1; signal < SIGRTMIN; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP) sigaddset(&all, signal);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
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
    // Output and errors to these descriptors, or to /dev/null when below 0.
    Descriptors(int outputFd, int errorFd) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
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

// Reads what is there; false once the pipe is at its end.
bool drain(int fd, std::string& into) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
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

}  // namespace

std::int32_t ProcessRunner::start(const std::vector<std::string>& arguments) const {
    if (arguments.empty()) fail(EINVAL, "No program to run");
    auto argv = argumentVector(arguments);
    const CleanStart attributes;
    const Descriptors descriptors(-1, -1);
    pid_t pid = 0;
    if (const int error =
            posix_spawnp(&pid, argv[0], descriptors.get(), attributes.get(), argv.data(), environ))
        fail(error, "Cannot run " + arguments.front());
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

ProcessResult ProcessRunner::run(const ProcessRequest& request, std::stop_token stop) const {
    if (request.arguments.empty()) fail(EINVAL, "No program to run");
    auto argv = argumentVector(request.arguments);

    Pipe output, errors;
    const CleanStart attributes;
    const Descriptors descriptors(output.write->get(), errors.write->get());
    pid_t pid = 0;
    if (const int error =
            posix_spawnp(&pid, argv[0], descriptors.get(), attributes.get(), argv.data(), environ))
        fail(error, "Cannot run " + request.arguments.front());
    output.write->reset();
    errors.write->reset();

    ProcessResult result;
    const auto started = SteadyClock::now();
    std::optional<SteadyClock::time_point> killAt;
    bool outputOpen = true, errorsOpen = true;
    for (;;) {
        if (!killAt) {
            result.stopped = stop.stop_requested();
            result.timedOut = request.timeout && SteadyClock::now() - started >= *request.timeout;
            if (result.stopped || result.timedOut) {
                ::kill(-pid, SIGTERM);
                killAt = SteadyClock::now() + terminationGrace;
            }
        } else if (SteadyClock::now() >= *killAt) {
            ::kill(-pid, SIGKILL);
            killAt = SteadyClock::time_point::max();
        }
        pollfd fds[2] = {{outputOpen ? output.read->get() : -1, POLLIN, 0},
                         {errorsOpen ? errors.read->get() : -1, POLLIN, 0}};
        const int slice = outputOpen || errorsOpen ? pollSliceMs : exitPollMs;
        if (::poll(fds, 2, slice) < 0 && errno != EINTR)
            fail(errno, "Cannot read the output of " + request.arguments.front());
        if (outputOpen) outputOpen = drain(output.read->get(), result.output);
        if (errorsOpen) errorsOpen = drain(errors.read->get(), result.errorOutput);

        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended < 0 && errno != EINTR)
            fail(errno, "Cannot wait for " + request.arguments.front());
        if (ended == pid) {
            // What it wrote last is in the pipes already; programs it left
            // running may keep them open, and are not waited for.
            if (outputOpen) drain(output.read->get(), result.output);
            if (errorsOpen) drain(errors.read->get(), result.errorOutput);
            recordStatus(status, result);
            return result;
        }
    }
}

}  // namespace qivra::platform
