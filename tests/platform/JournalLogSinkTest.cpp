// The journal sink against a journal socket of the test's own: a child
// process in private user and mount namespaces puts a folder of its own over
// /run, where libsystemd sends, and reports what arrived.
#include "platform/linux/JournalLogSink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

namespace fs = std::filesystem;

struct Delivery {
    std::string journal;  // the datagram the journal socket received
    std::string standardError;
};

bool writeProcFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// A mount namespace of this process's own: root's directly, anyone else's
// inside a user namespace that maps the user to itself.
bool privateMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0) return true;
    const std::string uid = std::to_string(::getuid());
    const std::string gid = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeProcFile("/proc/self/setgroups", "deny");
    return writeProcFile("/proc/self/uid_map", uid + " " + uid + " 1") &&
           writeProcFile("/proc/self/gid_map", gid + " " + gid + " 1");
}

// Runs `send` in a child whose /run is `run` (with the journal socket made
// there when `withJournal`) and whose standard error goes to a file.
Delivery deliver(const std::function<void()>& send, bool withJournal) {
    testing::TempFolder folder;
    const fs::path run = folder / "run";
    fs::create_directories(run / "systemd/journal");
    const fs::path received = folder / "received";
    const fs::path errors = folder / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
        if (!privateMountNamespace()) _exit(10);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(11);
        if (::mount(run.c_str(), "/run", nullptr, MS_BIND, nullptr) != 0) _exit(12);
        int journal = -1;
        if (withJournal) {
            journal = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::string("/run/systemd/journal/socket").copy(address.sun_path, 64);
            if (::bind(journal, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                _exit(13);
        }
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errorFile, STDERR_FILENO);
        send();
        if (withJournal) {
            char datagram[4096];
            const ssize_t size = ::recv(journal, datagram, sizeof datagram, MSG_DONTWAIT);
            if (size < 0) _exit(14);
            writeFileAtomically(received, std::string_view(datagram, size));
        }
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return {readWholeFile(received).value_or(""), readWholeFile(errors).value_or("")};
}

TEST(JournalLogSinkTest, ALineReachesTheJournalWithItsPriorityAndTheProgramsName) {
    const struct {
        LogPriority priority;
        const char* field;
    } cases[] = {{LogPriority::Error, "PRIORITY=3\n"},
                 {LogPriority::Warning, "PRIORITY=4\n"},
                 {LogPriority::Notice, "PRIORITY=5\n"},
                 {LogPriority::Info, "PRIORITY=6\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const auto delivery = deliver(
            [&] { JournalLogSink("qivra-test").write(c.priority, "Moved 100% of %s files"); },
            true);
        EXPECT_NE(delivery.journal.find("MESSAGE=Moved 100% of %s files\n"), std::string::npos)
            << delivery.journal;
        EXPECT_NE(delivery.journal.find(c.field), std::string::npos) << delivery.journal;
        EXPECT_NE(delivery.journal.find("SYSLOG_IDENTIFIER=qivra-test\n"), std::string::npos);
        EXPECT_EQ(delivery.standardError, "");
    }
}

TEST(JournalLogSinkTest, WithoutAJournalTheLineGoesToStandardError) {
    const auto delivery = deliver(
        [] { JournalLogSink("qivra-test").write(LogPriority::Warning, "No journal"); }, false);
    EXPECT_EQ(delivery.standardError, "No journal\n");
}

}  // namespace
}  // namespace qivra::platform
