#include "mcp/MCPChildProcesses.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "tests/mcp/MCPTestSupport.h"

namespace qivra::mcp {
namespace {

// A child in a process group of its own that sleeps; with `ignoreTerm` it
// also shrugs off SIGTERM (the disposition survives exec).
pid_t startChild(bool ignoreTerm) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (ignoreTerm) signal(SIGTERM, SIG_IGN);
        setpgid(0, 0);
        (void)!write(ready[1], "r", 1);
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Signals sent before the child has its group and disposition would
    // test nothing: wait for it.
    ::close(ready[1]);
    char byte;
    (void)!read(ready[0], &byte, 1);
    ::close(ready[0]);
    return pid;
}

int killedBy(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(MCPChildProcesses, endsEveryListedGroupTermFirstThenKill) {
    MCPChildProcesses children;
    testing::RecordingSleeper sleeper;
    const pid_t polite = startChild(false);
    const pid_t stubborn = startChild(true);
    ASSERT_TRUE(children.add(polite));
    ASSERT_TRUE(children.add(stubborn));
    children.terminateAll(sleeper);
    EXPECT_EQ(killedBy(polite), SIGTERM);
    EXPECT_EQ(killedBy(stubborn), SIGKILL);
    EXPECT_EQ(sleeper.sleeps, std::vector{MCPChildProcesses::terminationGrace});
    EXPECT_FALSE(children.contains(polite));

    children.terminateAll(sleeper);  // nothing listed: no wait at all
    EXPECT_EQ(sleeper.sleeps.size(), 1u);
}

TEST(MCPChildProcesses, refusesGroupsThatAreNotAChildsOwn) {
    MCPChildProcesses children;
    for (pid_t group : {pid_t{-4}, pid_t{0}, pid_t{1}, getpgrp()})
        EXPECT_FALSE(children.add(group)) << group;
    const pid_t child = startChild(false);
    ASSERT_TRUE(children.add(child));
    children.remove(child);  // reaped by its tool
    testing::RecordingSleeper sleeper;
    children.terminateAll(sleeper);
    EXPECT_TRUE(sleeper.sleeps.empty());
    kill(child, SIGKILL);
    EXPECT_EQ(killedBy(child), SIGKILL);
}

}  // namespace
}  // namespace qivra::mcp
