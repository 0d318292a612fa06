#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <utility>

#include "engine/remote/LocalSocketService.h"
#include "engine/remote/MCPApprovalMessages.h"
#include "engine/remote/MCPApprovalPrompt.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"

namespace qivra::remote {

// Posted on the injected center after "Always Allow" changed mcp-policy.json.
inline constexpr const char* mcpPolicyDidChange = "qvMCPPolicyDidChange";
// Posted on the injected center, on the main thread, when an MCP server
// reports on its audit lines: "failure" holds why they could not be
// written; without it they are written again.
inline constexpr const char* mcpAuditWriteDidChange = "qvMCPAuditWriteDidChange";

struct ApprovalLimits {
    // How long a connection may take to send its request.
    std::chrono::milliseconds request = std::chrono::seconds(5);
    // How long a request waits for the user before it is denied and its
    // alert closed.
    std::chrono::milliseconds prompt = std::chrono::seconds(125);
};

// The application's approval socket: the MCP server asks, over one
// connection with one request line, whether a tool call at level "ask" may
// run; the user answers in an alert; one reply line goes back (a server's
// report on its audit lines gets none: it is posted, see
// mcpAuditWriteDidChange). A client
// that hangs up, or the prompt's time running out, closes the alert: denied. "Always
// Allow" also records the tool as always allowed in mcp-policy.json.
//
// start and stop are called on the main thread. Connections are served on
// the service's prompt queue, one at a time; the alerts, the policy file
// and the notification are handled on the main thread.
class MCPApprovalService {
public:
    using Answer = std::pair<bool, std::string>;

    MCPApprovalService(const platform::AppPaths& paths, platform::AlertPresenter& alerts,
                       platform::MainQueue& main, platform::NotificationCenter& center,
                       const platform::Clock& clock, ApprovalLimits limits = {},
                       PeerCredential peer = socketPeerUid);
    // Stops, and denies a request still waiting for the user.
    ~MCPApprovalService();

    void start();
    void stop();

    const LocalSocketService& socket() const { return *frame_; }
    LocalSocketService& socket() { return *frame_; }

    // Asks the user about a call made inside the application: on the main
    // thread the prompt runs right there (it needs that thread, so waiting
    // for it would only time out); elsewhere as a socket request would.
    Answer answerInProcess(const MCPApprovalRequest& request);

    // Reads one request from `fd`, asks the user and replies. The frame
    // calls it on the prompt queue; the caller closes `fd`.
    void handleConnection(int fd);

private:
    // Waits for the user's answer on the calling thread; a client that hangs
    // up `fd` (when not -1) is denied at once and its prompt closed.
    Answer askUser(const MCPApprovalRequest& request, int fd = -1);
    // Main thread only.
    Answer promptUser(const MCPApprovalRequest& request, std::stop_token stop);
    bool confirmAlwaysAllow(const std::string& tool, std::stop_token stop);
    Answer allowAlways(const std::string& tool);

    const platform::AppPaths paths_;
    platform::AlertPresenter& alerts_;
    platform::MainQueue& main_;
    platform::NotificationCenter& center_;
    const platform::Clock& clock_;
    const ApprovalLimits limits_;
    std::stop_source shutdown_;
    // Prompts running on the main thread, which the destructor waits for
    // when it runs elsewhere.
    std::mutex promptsMutex_;
    std::condition_variable promptsEnded_;
    int promptsRunning_ = 0;
    // Last: its queues still run handlers while it goes.
    std::unique_ptr<LocalSocketService> frame_;
};

// The reply line for `approved` and `reason`, sent with one call; then the
// sending direction is shut so the client sees the end.
void writeApprovalResponse(int fd, bool approved, const std::string& reason);

}  // namespace qivra::remote
