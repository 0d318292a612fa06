#include "engine/remote/LocalSocket.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/AtomicFile.h"
#include "platform/process/ProcessGroups.h"
#include "platform/text/Trim.h"
#include "platform/text/WholeNumber.h"

namespace qivra::remote {

namespace fs = std::filesystem;

namespace {

bool fileExists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool connectTo(int fd, const fs::path& path) {
    const auto address = socketAddress(path);
    if (!address) return false;
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
}

bool servedByThisUser(int fd, const PeerCredential& peer) {
    const auto uid = peer(fd);
    return uid && *uid == ::getuid();
}

// True once `bytes` holds a line feed after something that is not white space.
bool holdsLine(std::string_view bytes) {
    const auto content = bytes.find_first_not_of(" \t\r\n\v\f");
    return content != std::string_view::npos && bytes.find('\n', content) != std::string_view::npos;
}

}  // namespace

std::optional<uid_t> socketPeerUid(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

std::optional<sockaddr_un> socketAddress(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& bytes = path.native();
    if (bytes.empty() || bytes.size() >= sizeof(address.sun_path) ||
        bytes.find('\0') != std::string::npos)
        return std::nullopt;
    std::memcpy(address.sun_path, bytes.data(), bytes.size());
    return address;
}

int newStreamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

bool connectSocket(int fd, const fs::path& path, const PeerCredential& peer) {
    return connectTo(fd, path) && servedByThisUser(fd, peer);
}

BridgeStatus probeStatus(const fs::path& socketPath, const fs::path& pidPath,
                         const PeerCredential& peer) {
    if (!fileExists(socketPath)) return BridgeStatus::appNotRunning;
    const int fd = newStreamSocket();
    if (fd < 0) return BridgeStatus::connectFailed;
    if (connectTo(fd, socketPath)) {
        const bool ours = servedByThisUser(fd, peer);
        ::close(fd);
        return ours ? BridgeStatus::reachable : BridgeStatus::connectFailed;
    }
    ::close(fd);
    if (const auto text = platform::readWholeFile(pidPath)) {
        // Zero and negative numbers name process groups, not a process.
        const auto pid = parsePid(*text);
        if (pid && *pid > 0 && platform::processEnded(*pid)) return BridgeStatus::staleSocket;
    }
    return fileExists(pidPath) ? BridgeStatus::connectFailed : BridgeStatus::staleSocket;
}

std::optional<pid_t> parsePid(std::string_view text) {
    return platform::wholeNumber<pid_t>(platform::trimmedWhitespace(text));
}

std::string readMessage(int fd, std::size_t limit, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    std::string bytes;
    while (bytes.size() < limit && !holdsLine(bytes)) {
        // Past the deadline, bytes already waiting are still taken.
        const auto left =
            std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                     std::chrono::milliseconds(0));
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[4096];
        const std::size_t room = std::min(sizeof(buffer), limit - bytes.size());
        const ssize_t got = ::recv(fd, buffer, room, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

bool sendOnce(int fd, std::string_view bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void setSocketTimeouts(int fd, std::chrono::milliseconds timeout) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    timeval value{static_cast<time_t>(seconds.count()),
                  static_cast<suseconds_t>((timeout - seconds).count() * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof(value));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof(value));
}

}  // namespace qivra::remote
