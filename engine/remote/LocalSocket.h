#pragma once

// The socket routines the application's local services and the MCP server's
// clients share, so both sides build addresses, frame messages and judge
// reachability the same way. Callable from any thread.

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qivra::remote {

// Whether a client can reach a local service, as the probe tells it.
enum class BridgeStatus { reachable, appNotRunning, staleSocket, connectFailed };

// The user id of a connected socket's peer, or nothing when the system
// cannot tell. Injectable so tests can play a peer of another user.
using PeerCredential = std::function<std::optional<uid_t>(int fd)>;
// The kernel's answer (SO_PEERCRED).
std::optional<uid_t> socketPeerUid(int fd);

// The address of the socket file at `path`. Nothing when the path does not
// fit `sun_path` with its terminating zero (108 bytes or more on Linux): a
// cut path would name another file, and an empty one the abstract namespace.
std::optional<sockaddr_un> socketAddress(const std::filesystem::path& path);

// A new Unix-domain stream socket, closed on exec; -1 on failure.
int newStreamSocket();

// Connects `fd` to the socket file at `path`. True only when connect
// succeeded and the listener runs as this user: a stranger's listener could
// otherwise answer for the application.
bool connectSocket(int fd, const std::filesystem::path& path,
                   const PeerCredential& peer = socketPeerUid);

// The reachability probe: appNotRunning without a socket file, reachable
// when a connection succeeds (nothing is sent on it), else staleSocket when
// the pid file is missing or names no process, connectFailed otherwise.
BridgeStatus probeStatus(const std::filesystem::path& socketPath,
                         const std::filesystem::path& pidPath,
                         const PeerCredential& peer = socketPeerUid);

// A pid file's content as a process id: decimal digits after an optional
// sign, white space around them ignored, within 32 bits.
std::optional<pid_t> parsePid(std::string_view text);

// Reads one message: stops at a line feed that follows something other than
// white space (blank lines before the message do not end it), at end of
// file, once `limit` bytes have come, or when `timeout` has passed since
// the call (bytes already waiting then are still taken). Returns what was
// read; empty when nothing came.
std::string readMessage(int fd, std::size_t limit, std::chrono::milliseconds timeout);

// Sends `bytes` with one call, never raising SIGPIPE for a vanished peer.
// True when at least one byte went out; a short send is not retried.
bool sendOnce(int fd, std::string_view bytes);
// Sends every byte, continuing after short sends (a large request meets a
// full socket buffer while the service is busy); false once the peer stops
// taking them or a send times out. Never raises SIGPIPE.
bool sendAll(int fd, std::string_view bytes);

// Sets the send and receive time-outs of a connection.
void setSocketTimeouts(int fd, std::chrono::milliseconds timeout);

}  // namespace qivra::remote
