#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qivra::testing {

// A program a test runs beside itself, found on PATH, with this process's
// environment plus `overrides` ("NAME=value"; "NAME=" removes NAME), its
// standard error into `errorFile` when one is given. Ended by its PID when
// the object goes.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& overrides = {},
                          const std::string& errorFile = {}) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](auto& o) {
                return text.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
            });
            if (!replaced) environment.push_back(text);
        }
        for (const auto& override : overrides)
            if (override.back() != '=') environment.push_back(override);
        std::vector<char*> args, env;
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        for (const auto& entry : environment)
            env.push_back(const_cast<char*>(entry.c_str()));
        args.push_back(nullptr);
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int spawned =
            posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start " + argv.front());
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    bool running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = 0;
        return pid_ > 0;
    }
    // The exit status once ended (waitpid's form).
    int status() const { return status_; }
    // Waits until it ends; its exit status.
    int wait() {
        if (pid_ > 0 && waitpid(pid_, &status_, 0) == pid_) pid_ = 0;
        return status_;
    }

    // Sends `signal` and waits up to five seconds, then kills.
    void stop(int signal = SIGTERM) {
        if (!running()) return;
        ::kill(pid_, signal);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (running()) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            pid_ = 0;
        }
    }

private:
    pid_t pid_ = 0;
    int status_ = 0;
};

}  // namespace qivra::testing
