#include "engine/remote/LocalSocketService.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <stdexcept>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/log/SystemLog.h"

namespace qivra::remote {

namespace fs = std::filesystem;

LocalSocketService::WakeUp::WakeUp() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

LocalSocketService::WakeUp::~WakeUp() {
    ::close(fd_);
}

void LocalSocketService::WakeUp::signal() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof(one));
}

void LocalSocketService::WakeUp::drain() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(fd_, &count, sizeof(count));
}

LocalSocketService::LocalSocketService(const platform::AppPaths& paths, Setup setup)
    : paths_(paths),
      setup_(std::move(setup)),
      queue_(setup_.ioLabel, 1),
      workQueue_(setup_.workLabel, 1) {}

LocalSocketService::~LocalSocketService() {
    stop();
    closing_ = true;
}

fs::path LocalSocketService::socketPath() const {
    return paths_.supportFolder() / setup_.socketName;
}

fs::path LocalSocketService::pidPath() const {
    return paths_.supportFolder() / setup_.pidName;
}

void LocalSocketService::onIoQueue(mcp::TaskQueue::Task task) {
    queue_.async(std::move(task));
    wakeUp_.signal();
}

void LocalSocketService::start() {
    onIoQueue([this] {
        tearDown();
        setUp();
    });
}

void LocalSocketService::stop() {
    std::promise<void> done;
    onIoQueue([&] {
        tearDown();
        done.set_value();
    });
    done.get_future().wait();
}

int LocalSocketService::pendingCount() const {
    return pendingCount_;
}

void LocalSocketService::setUp() {
    const fs::path socket = socketPath();
    std::error_code ignored;
    fs::remove(socket, ignored);
    try {
        paths_.ensureSocketFolder();
    } catch (const std::exception& error) {
        platform::systemLog(std::string("[LocalSocketService] ") + error.what());
        return;
    }
    const auto address = socketAddress(socket);
    if (!address) {
        platform::systemLog("[LocalSocketService] The socket path " + socket.string() +
                            " is too long for a Unix socket; the service stays closed.");
        return;
    }
    // Non-blocking, so one wake-up accepts every waiting connection and
    // then stops. The umask stays as it is (other threads create files
    // meanwhile): the 0700 folder keeps the socket private until its chmod.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        ::close(fd);
        return;
    }
    ::chmod(socket.c_str(), 0600);
    if (::listen(fd, maxPendingRequests) != 0) {
        ::close(fd);
        fs::remove(socket, ignored);
        return;
    }
    serverFD_ = fd;
    try {
        platform::writeFileAtomically(pidPath(), std::to_string(::getpid()), 0600);
    } catch (const std::exception&) {
        // Without a pid file clients take a refused connection as stale.
    }
    if (!watchQueued_) {
        watchQueued_ = true;
        queue_.async([this] { watch(); });
    }
}

void LocalSocketService::tearDown() {
    if (serverFD_ >= 0) {
        ::close(serverFD_);
        serverFD_ = -1;
    }
    std::error_code ignored;
    fs::remove(socketPath(), ignored);
    fs::remove(pidPath(), ignored);
}

// Waits for connections or a wake-up, then goes to the back of the queue so
// the work queued meanwhile runs first.
void LocalSocketService::watch() {
    watchQueued_ = false;
    if (serverFD_ < 0) return;
    pollfd waiting[2] = {{serverFD_, POLLIN, 0}, {wakeUp_.fd(), POLLIN, 0}};
    if (::poll(waiting, 2, -1) > 0) {
        if (waiting[1].revents != 0) wakeUp_.drain();
        if (waiting[0].revents != 0) acceptPending();
    }
    if (serverFD_ >= 0) {
        watchQueued_ = true;
        queue_.async([this] { watch(); });
    }
}

void LocalSocketService::acceptPending() {
    while (serverFD_ >= 0) {
        const int fd = ::accept4(serverFD_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        admit(fd);
    }
}

void LocalSocketService::admit(int fd) {
    // accept4 does not pass on O_NONBLOCK: the connection blocks.
    setSocketTimeouts(fd, setup_.ioTimeout);
    const auto uid = setup_.peer(fd);
    if (!uid || *uid != ::getuid()) {
        platform::systemLog(setup_.rejectionLine);
        ::close(fd);
        return;
    }
    if (pendingCount_ >= maxPendingRequests) {
        setup_.busyReply(fd);
        ::close(fd);
        return;
    }
    ++pendingCount_;
    workQueue_.async([this, fd] {
        if (!closing_) setup_.handle(fd);
        ::close(fd);
        --pendingCount_;
    });
}

}  // namespace qivra::remote
