#include "engine/remote/LocalSocketService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/files/AtomicFile.h"
#include "platform/log/SystemLog.h"
#include "tests/engine/remote/RemoteTestSupport.h"
#include "tests/support/ApprovalServicesHost.h"

namespace qivra::remote {
namespace {

namespace fs = std::filesystem;
using testing::ApprovalServicesHost;
using testing::ClientSocket;

constexpr const char* rejectionLine =
    "[MCPApproval] Rejected approval connection from another user";

// Polls `done` for up to five seconds; true once it held. It is not asked
// again after it held: a restart may briefly leave no socket behind a
// connection that already succeeded.
template <class F>
bool eventually(F done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct stat statOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

TEST(LocalSocketService, ListensInAPrivateFolderAndLeavesNothingAfterStop) {
    ApprovalServicesHost host;
    const auto folder = host.paths.supportFolder();
    const auto socket = folder / "mcp-approval.sock";
    const auto pidFile = folder / "mcp-approval.pid";
    EXPECT_EQ(statOf(folder).st_mode & 0777, 0700u);
    EXPECT_TRUE(S_ISSOCK(statOf(socket).st_mode));
    EXPECT_EQ(statOf(socket).st_mode & 0777, 0600u);
    EXPECT_EQ(statOf(pidFile).st_mode & 0777, 0600u);
    EXPECT_EQ(platform::readWholeFile(pidFile), std::to_string(::getpid()));
    EXPECT_EQ(probeStatus(socket, pidFile), BridgeStatus::reachable);

    // Starting again replaces the socket; stopping removes both files.
    host.service->start();  // returns before the new socket listens
    EXPECT_TRUE(eventually([&] { return testing::ClientSocket(socket).connected(); }));
    host.service->stop();
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(fs::exists(pidFile));
    EXPECT_EQ(probeStatus(socket, pidFile), BridgeStatus::appNotRunning);
    host.service->stop();  // stopping a closed service is harmless
}

TEST(LocalSocketService, ProbesTellNotRunningFromCrashedFromRefusing) {
    testing::TempFolder folder;
    const auto socket = folder / "s.sock";
    const auto pidFile = folder / "s.pid";
    EXPECT_EQ(probeStatus(socket, pidFile), BridgeStatus::appNotRunning);
    testing::leaveUnservedSocket(socket);
    EXPECT_EQ(probeStatus(socket, pidFile), BridgeStatus::staleSocket);  // no pid file
    const struct {
        std::string pid;
        BridgeStatus status;
    } cases[] = {
        {std::to_string(testing::exitedPid()), BridgeStatus::staleSocket},
        {" +" + std::to_string(testing::exitedPid()) + "\n", BridgeStatus::staleSocket},
        {std::to_string(::getpid()), BridgeStatus::connectFailed},
        {"abc", BridgeStatus::connectFailed},
        {"", BridgeStatus::connectFailed},
        {"0", BridgeStatus::connectFailed},
        {"-1", BridgeStatus::connectFailed},
        {"+-5", BridgeStatus::connectFailed},
        {"99999999999", BridgeStatus::connectFailed},
    };
    for (const auto& c : cases) {
        platform::writeFileAtomically(pidFile, c.pid);
        EXPECT_EQ(probeStatus(socket, pidFile), c.status) << "pid file: " << c.pid;
    }
}

TEST(LocalSocketService, AListenerOfAnotherUserIsNeverTakenForTheApplication) {
    ApprovalServicesHost host;
    const auto stranger = [](int) -> std::optional<uid_t> { return ::getuid() + 1; };
    const auto& socket = host.service->socket();
    EXPECT_EQ(probeStatus(socket.socketPath(), socket.pidPath(), stranger),
              BridgeStatus::connectFailed);
    const int fd = newStreamSocket();
    EXPECT_FALSE(connectSocket(fd, socket.socketPath(), stranger));
    ::close(fd);
}

TEST(LocalSocketService, RefusesASocketPathThatDoesNotFitTheAddress) {
    testing::TempFolder root;
    // supportFolder()/mcp-approval.sock reaches 108 bytes.
    const std::string base = (root / "data").string() + "/qivra-pro/mcp/mcp-approval.sock";
    const auto deep = root / std::string(107 - base.size(), 'd');
    platform::SystemLogCapture log;
    const auto paths = platform::AppPaths::rootedAt(deep);
    ASSERT_EQ((paths.supportFolder() / "mcp-approval.sock").native().size(), 108u);
    EXPECT_FALSE(socketAddress(paths.supportFolder() / "mcp-approval.sock"));
    EXPECT_TRUE(socketAddress(std::string(107, 'p')));
    LocalSocketService service(paths, {"mcp-approval.sock", "mcp-approval.pid", "io", "work",
                                       rejectionLine, [](int) {}, [](int) {}});
    service.start();
    service.stop();  // runs after the start on the I/O queue
    service.start();
    EXPECT_TRUE(eventually([&] { return log.count("too long for a Unix socket") == 2; }));
    EXPECT_FALSE(fs::exists(service.socketPath()));
    EXPECT_FALSE(fs::exists(service.pidPath()));
    EXPECT_EQ(log.count("too long for a Unix socket"), 2u);
}

TEST(LocalSocketService, APeerOfAnotherUserGetsNoReplyAndTakesNoPlace) {
    platform::SystemLogCapture log;
    ApprovalServicesHost host({}, [](int) -> std::optional<uid_t> { return ::getuid() + 1; });
    host.alerts.scriptAnswer(0);
    ClientSocket client(host.service->socket().socketPath());
    client.send("{\"tool\":\"click\",\"summary\":\"click\",\"argKeys\":[]}\n");
    EXPECT_EQ(client.reply(), "");
    EXPECT_EQ(log.count(rejectionLine), 1u);
    EXPECT_EQ(host.service->socket().pendingCount(), 0);
    EXPECT_TRUE(host.alerts.shown().empty());
}

// As root, for real: a child that dropped to another user connects through
// loosened permissions and hears nothing.
TEST(LocalSocketService, ARealProcessOfAnotherUserIsRejected) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    platform::SystemLogCapture log;
    ApprovalServicesHost host;
    host.alerts.scriptAnswer(0);
    const auto socket = host.service->socket().socketPath();
    for (fs::path p = socket; p != host.root.path().parent_path(); p = p.parent_path())
        fs::permissions(p, fs::perms::all);
    const auto address = socketAddress(socket);
    const char request[] = "{\"tool\":\"click\",\"summary\":\"s\",\"argKeys\":[]}\n";
    // The child makes only system calls: the parent has threads.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0)
            ::_exit(3);
        ::send(fd, request, sizeof(request) - 1, MSG_NOSIGNAL);
        char buffer[64];
        ::alarm(10);  // a service that never closes fails the test
        // Closed unanswered: end of file, or a reset for the unread request.
        ::_exit(::recv(fd, buffer, sizeof(buffer), 0) <= 0 ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(log.count(rejectionLine), 1u);
    EXPECT_EQ(host.service->socket().pendingCount(), 0);
    EXPECT_TRUE(host.alerts.shown().empty());
}

}  // namespace
}  // namespace qivra::remote
