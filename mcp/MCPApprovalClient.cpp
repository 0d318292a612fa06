#include "mcp/MCPApprovalClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include "engine/remote/MCPApprovalMessages.h"
#include "mcp/Utf8Text.h"
#include "platform/files/FileDescriptor.h"
#include "platform/text/Utf8.h"

namespace qivra::mcp {

namespace {

constexpr std::size_t maxReplyBytes = 4096;
constexpr const char* connectFailedCode = "APPROVAL_UNAVAILABLE_CONNECT_FAILED";
constexpr const char* invalidCode = "APPROVAL_RESPONSE_INVALID";
constexpr const char* withdrawnReason = "the MCP client disconnected before the user answered";
constexpr const char* withdrawnCode = "APPROVAL_WITHDRAWN";

ApprovalOutcome refused(std::string reason, std::string code) {
    return {false, std::move(reason), std::move(code)};
}

ApprovalOutcome unreachable(remote::BridgeStatus status) {
    switch (status) {
        case remote::BridgeStatus::appNotRunning:
            return refused("requires approval (Qivra app not running)",
                           "APPROVAL_UNAVAILABLE_APP_NOT_RUNNING");
        case remote::BridgeStatus::staleSocket:
            return refused(
                "requires approval (Qivra app crashed or was force-stopped (stale approval "
                "socket))",
                "APPROVAL_UNAVAILABLE_STALE_SOCKET");
        default:
            return refused("requires approval (Qivra app not accepting approval connections)",
                           connectFailedCode);
    }
}

}  // namespace

MCPApprovalClient::MCPApprovalClient(const platform::AppPaths& paths,
                                     std::chrono::milliseconds timeout, remote::PeerCredential peer)
    : paths_(paths), timeout_(timeout), peer_(std::move(peer)) {}

std::filesystem::path MCPApprovalClient::socketPath() const {
    return paths_.supportFolder() / remote::approvalSocketName;
}

std::filesystem::path MCPApprovalClient::pidfilePath() const {
    return paths_.supportFolder() / remote::approvalPidName;
}

bool MCPApprovalClient::withdrawing() const {
    std::lock_guard lock(mutex_);
    return withdrawn_;
}

remote::BridgeStatus MCPApprovalClient::probeStatus() const {
    return remote::probeStatus(socketPath(), pidfilePath(), peer_);
}

std::size_t MCPApprovalClient::withdrawAll() {
    std::lock_guard lock(mutex_);
    withdrawn_ = true;
    for (const int fd : waiting_)
        ::shutdown(fd, SHUT_RDWR);
    return waiting_.size();
}

void MCPApprovalClient::reportAuditWrite(const std::optional<std::string>& failure) const {
    std::string line;
    try {
        line = Json(remote::MCPAuditWriteReport{failure})
                   .dump(-1, ' ', false, Json::error_handler_t::replace) +
               "\n";
    } catch (const std::exception&) {
        return;
    }
    if (probeStatus() != remote::BridgeStatus::reachable) return;
    const platform::FileDescriptor connection(remote::newStreamSocket());
    if (connection.get() < 0 || !remote::connectSocket(connection.get(), socketPath(), peer_))
        return;
    // The service reads it after any prompt it is serving; the line waits in
    // the socket's buffer meanwhile, not in this thread.
    remote::setSocketTimeouts(connection.get(), std::chrono::seconds(1));
    remote::sendAll(connection.get(), line);
}

ApprovalOutcome MCPApprovalClient::requestApproval(
    const remote::MCPApprovalRequest& request) const {
    std::string line;
    try {
        line = Json(request).dump() + "\n";
    } catch (const std::exception&) {
        return refused("approval request encode failed", invalidCode);
    }
    // The prompt shows the arguments whole or not at all.
    if (line.size() > remote::maxApprovalRequestBytes)
        return refused("the call's arguments are too large to show in the approval prompt (" +
                           std::to_string(line.size()) + " bytes, at most " +
                           std::to_string(remote::maxApprovalRequestBytes) + ")",
                       "APPROVAL_REQUEST_TOO_LARGE");
    const auto status = probeStatus();
    if (status != remote::BridgeStatus::reachable) return unreachable(status);
    const platform::FileDescriptor connection(remote::newStreamSocket());
    if (connection.get() < 0) return refused("approval connection failed", connectFailedCode);
    {
        std::lock_guard lock(mutex_);
        if (withdrawn_) return refused(withdrawnReason, withdrawnCode);
        waiting_.insert(connection.get());
    }
    struct Done {
        const MCPApprovalClient& client;
        int fd;
        ~Done() {
            std::lock_guard lock(client.mutex_);
            client.waiting_.erase(fd);
        }
    } done{*this, connection.get()};
    if (!remote::connectSocket(connection.get(), socketPath(), peer_))
        return refused("requires approval (Qivra app not accepting connections)",
                       connectFailedCode);
    remote::setSocketTimeouts(connection.get(), timeout_);
    // A full service answers at once and closes, maybe before the request
    // went out: its busy reply still waits to be read.
    const bool sent = remote::sendAll(connection.get(), line);
    const std::string reply = remote::readMessage(connection.get(), maxReplyBytes,
                                                  sent ? timeout_ : std::chrono::milliseconds(0));
    if (!sent && reply.empty()) return refused("approval request send failed", connectFailedCode);
    if (reply.empty() && withdrawing()) return refused(withdrawnReason, withdrawnCode);
    if (reply.empty())
        return refused("approval timed out or connection closed (was the dialog answered?)",
                       "POLICY_ASK_TIMEOUT");
    if (!platform::isValidUtf8(reply)) return refused("approval response invalid", invalidCode);
    const auto response =
        remote::decodeMessage<remote::MCPApprovalResponse>(firstTrimmedLine(reply));
    if (!response) return refused("approval response invalid", invalidCode);
    return {response->approved, response->reason, response->approved ? "OK" : "DENIED_BY_USER"};
}

}  // namespace qivra::mcp
