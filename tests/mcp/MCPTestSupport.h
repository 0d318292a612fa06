#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/time/Sleeper.h"

namespace qivra::testing {

// A clock that stands still at `time`.
struct FixedClock final : platform::Clock {
    explicit FixedClock(platform::TimePoint time = {}) : time(time) {}
    platform::TimePoint now() const override { return time; }
    platform::TimePoint time;
};

// A sleeper that returns at once and remembers what it was asked for.
struct RecordingSleeper final : platform::Sleeper {
    bool sleepFor(platform::Duration duration, std::stop_token) override {
        sleeps.push_back(duration);
        return true;
    }
    std::vector<platform::Duration> sleeps;
};

// A pipe whose read end is non-blocking and large enough (1 MiB) that a test
// can let a writer finish first and read everything afterwards.
class TestPipe {
public:
    TestPipe() {
        if (pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        fcntl(fds_[0], F_SETPIPE_SZ, 1 << 20);
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    }
    ~TestPipe() {
        closeRead();
        closeWrite();
    }
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;

    int readFd() const { return fds_[0]; }
    int writeFd() const { return fds_[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

    // Everything in the pipe now.
    std::string take() {
        std::string text;
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, n);
        return text;
    }

private:
    void closeEnd(int end) {
        if (fds_[end] >= 0) ::close(fds_[end]);
        fds_[end] = -1;
    }
    int fds_[2] = {-1, -1};
};

// The lines of `text`; a final line break ends the last line and adds none.
inline std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

struct ProgramRun {
    std::string out;
    std::string err;
    int exitStatus = -1;  // -1 unless the program exited normally
};

// A program started with pipes on its standard input, output and error and
// exactly the given environment. With `closeOutput` nobody reads its standard
// output: the pipe's read end is closed at once.
class ChildProgram {
public:
    ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, bool closeOutput = false) {
        int in[2], out[2], err[2];
        if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
            throw std::runtime_error("pipe2 failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& variable : environment)
            envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        const int spawned =
            posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        if (spawned != 0) throw std::runtime_error("cannot start " + program);
        input_ = in[1];
        output_ = out[0];
        error_ = err[0];
        if (closeOutput) closeFd(output_);
    }
    ~ChildProgram() {
        if (pid_ > 0) finish();
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t pid() const { return pid_; }

    // Writes all of `bytes`. Safe while nobody reads: the server never waits
    // for its readers before reading on.
    void send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(input_, bytes.data(), bytes.size());
            if (n > 0) bytes.remove_prefix(n);
            if (n < 0 && errno != EINTR) throw std::runtime_error("write to the program failed");
        }
    }

    // The next line of standard output (without its line break); empty when
    // the program writes nothing for `quiet`.
    std::string readLine(std::chrono::milliseconds quiet = std::chrono::seconds(30)) {
        for (;;) {
            if (const auto end = pendingOut_.find('\n'); end != std::string::npos) {
                std::string line = pendingOut_.substr(0, end);
                pendingOut_.erase(0, end + 1);
                return line;
            }
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(quiet.count())) <= 0) return {};
            char buffer[65536];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0) return {};
            pendingOut_.append(buffer, n);
        }
    }

    // Writes `input`, closes standard input and collects both outputs until
    // the program exits.
    ProgramRun finish(std::string_view input = {}) {
        ProgramRun run;
        run.out = std::move(pendingOut_);
        fcntl(input_, F_SETFL, O_NONBLOCK);
        pollfd fds[3] = {{input_, POLLOUT, 0}, {output_, POLLIN, 0}, {error_, POLLIN, 0}};
        std::string* sinks[3] = {nullptr, &run.out, &run.err};
        if (input.empty()) closeFd(fds[0].fd), input_ = -1;
        while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
            if (::poll(fds, 3, -1) < 0 && errno != EINTR) break;
            if (fds[0].fd >= 0 && fds[0].revents) {
                const ssize_t n = ::write(fds[0].fd, input.data(), input.size());
                if (n > 0) input.remove_prefix(n);
                if (input.empty() || (n < 0 && errno != EAGAIN && errno != EINTR))
                    closeFd(fds[0].fd), input_ = -1;
            }
            for (int i = 1; i < 3; ++i) {
                if (fds[i].fd < 0 || !fds[i].revents) continue;
                char buffer[65536];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0)
                    sinks[i]->append(buffer, n);
                else if (n == 0 || errno != EINTR)
                    closeFd(fds[i].fd);
            }
        }
        output_ = error_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
        return run;
    }

private:
    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    std::string pendingOut_;
};

// Runs `program` to its end with `input` on its standard input.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, std::string_view input,
                             bool closeOutput = false) {
    return ChildProgram(program, arguments, environment, closeOutput).finish(input);
}

}  // namespace qivra::testing
