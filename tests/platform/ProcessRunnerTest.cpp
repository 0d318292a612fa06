#include "platform/linux/PosixProcessRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

namespace qivra::platform {
namespace {

// The application's state when it starts children: SIGINT and SIGTERM
// blocked in every thread (they arrive through a signal descriptor) and
// SIGPIPE ignored.
class ShutdownMask {
public:
    ShutdownMask() {
        sigset_t shutdown;
        sigemptyset(&shutdown);
        sigaddset(&shutdown, SIGINT);
        sigaddset(&shutdown, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &shutdown, &previous_);
        previousPipe_ = signal(SIGPIPE, SIG_IGN);
    }
    ~ShutdownMask() {
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        signal(SIGPIPE, previousPipe_);
    }

private:
    sigset_t previous_;
    sighandler_t previousPipe_;
};

ProcessResult shell(const std::string& script) {
    return PosixProcessRunner().run({{"sh", "-c", script}, {}});
}

TEST(ProcessRunnerTest, ChildrenStartWithNoSignalBlockedOrIgnored) {
    const ShutdownMask shutdown;
    // Read by a program that leaves its mask alone (a shell would clear it);
    // the standard signals are the low 31 bits, the rest belong to the C library.
    const auto masks =
        PosixProcessRunner().run({{"grep", "-E", "^Sig(Blk|Ign):", "/proc/self/status"}, {}});
    std::istringstream lines(masks.output);
    int read = 0;
    for (std::string name, value; lines >> name >> value; ++read)
        EXPECT_EQ(std::stoull(value, nullptr, 16) & 0x7fffffffull, 0u) << name << " " << value;
    EXPECT_EQ(read, 2);

    // So a child that must end on SIGTERM does, long before the grace runs out.
    const auto started = std::chrono::steady_clock::now();
    const auto result = PosixProcessRunner().run({{"sleep", "30"}, seconds(0.2)});
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::duration_cast<std::chrono::nanoseconds>(
                  seconds(0.2) + ProcessRunner::terminationGrace));
}

TEST(ProcessRunnerTest, ChildrenGetOnlyTheStandardDescriptorsAndNoInput) {
    // Opened without close-on-exec, as libraries sometimes do.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 3);
    const auto result = shell("test -e /proc/$$/fd/" + std::to_string(leaked) +
                              " && echo inherited || echo closed; cat; echo end");
    ::close(leaked);
    EXPECT_EQ(result.output, "closed\nend\n") << "standard input is empty";
    EXPECT_EQ(result.exitStatus, 0);
}

TEST(ProcessRunnerTest, ReportsExitStatusAndBothOutputsAndRunsNoShell) {
    const auto result = shell("echo out; echo err >&2; exit 3");
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.signal, std::nullopt);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.output, "out\n");
    EXPECT_EQ(result.errorOutput, "err\n");

    // Arguments reach the program as they are: no shell splits or expands them.
    const auto echoed = PosixProcessRunner().run({{"echo", "a b", "$HOME", "*"}, {}});
    EXPECT_EQ(echoed.output, "a b $HOME *\n");

    // Output larger than a pipe holds is drained while the child runs.
    EXPECT_EQ(shell("head -c 1000000 /dev/zero").output.size(), 1000000u);

    EXPECT_THROW(PosixProcessRunner().run({{"qivra-no-such-program"}, {}}), std::system_error);
}

TEST(ProcessRunnerTest, AStopEndsTheWholeGroup) {
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    // The shell's own child keeps the pipe open; the group ends with it.
    const auto result =
        PosixProcessRunner().run({{"sh", "-c", "sleep 30 & wait"}, {}}, stop.get_token());
    stopper.join();
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.signal, SIGTERM);
}

TEST(ProcessRunnerTest, AStopEndsGroupMembersThatIgnoreItAfterTheShellHasGone) {
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    // The shell ends on SIGTERM; its child ignores it and would sleep on.
    const auto result = PosixProcessRunner().run(
        {{"sh", "-c", "(trap '' TERM; exec sleep 30) & echo $!; wait"}, {}}, stop.get_token());
    stopper.join();
    EXPECT_TRUE(result.stopped);
    const std::string pid = result.output.substr(0, result.output.find('\n'));
    ASSERT_FALSE(pid.empty());
    // Gone, or a zombie waiting for whoever adopted it.
    auto ended = [&] {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        const auto state = line.find(") ");
        return state != std::string::npos && line[state + 2] == 'Z';
    };
    for (int i = 0; i < 300 && !ended(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended()) << "sleep " << pid << " outlived the stop";
    if (!ended()) ::kill(std::stoi(pid), SIGKILL);
}

}  // namespace
}  // namespace qivra::platform

namespace qivra::platform {
namespace {

// What the started program found: its open descriptors, its process group
// and its standard input.
TEST(ProcessRunnerStart, StartsAnApplicationCleanAndReapsIt) {
    char name[] = "/tmp/qivra-start-XXXXXX";
    const int report = mkstemp(name);
    ASSERT_GE(report, 0);
    close(report);
    const int leaked = ::open("/dev/null", O_RDONLY);  // no close-on-exec
    const std::int32_t pid = PosixProcessRunner().start(
        {"sh", "-c",
         "ls /proc/self/fd | sort -n | tr '\\n' ' ' > \"$1\"; ps -o pgid= -p $$ >> \"$1\"; "
         "cat >> \"$1\"",
         "sh", name});
    ::close(leaked);
    ASSERT_GT(pid, 0);
    // Reaped by the runner: the pid disappears instead of lingering as a zombie.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(::kill(pid, 0), 0);
    std::ifstream in(name);
    std::stringstream contents;
    contents << in.rdbuf();
    std::remove(name);
    std::istringstream words(contents.str());
    std::vector<std::string> fds;
    for (std::string word; words >> word;)
        fds.push_back(word);
    // 0, 1, 2 and the one ls opens to list them; then the group, its own.
    ASSERT_EQ(fds.size(), 5u) << contents.str();
    EXPECT_EQ(fds[3], "3");
    EXPECT_EQ(fds[4], std::to_string(pid));
}

TEST(ProcessRunnerStart, RefusesAProgramThatDoesNotExist) {
    EXPECT_THROW(PosixProcessRunner().start({"/nonexistent/qivra-program"}), std::system_error);
}

}  // namespace
}  // namespace qivra::platform
