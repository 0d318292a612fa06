#include "engine/remote/MCPApprovalService.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "engine/remote/MCPPolicyStore.h"
#include "platform/files/FileDescriptor.h"
#include "platform/log/SystemLog.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace qivra::remote {

namespace fs = std::filesystem;

namespace {

constexpr const char* busyReason = "APPROVAL_BUSY: too many approval prompts are already waiting";
constexpr const char* deniedReason = "denied by user";
constexpr const char* goneReason = "denied: the client disconnected";
constexpr const char* invalidReason = "invalid request";

}  // namespace

void writeApprovalResponse(int fd, bool approved, const std::string& reason) {
    std::string line;
    try {
        line = encodeResponseLine({approved, reason});
    } catch (const std::exception&) {
        return;
    }
    sendOnce(fd, line);
    ::shutdown(fd, SHUT_WR);
}

MCPApprovalService::MCPApprovalService(const platform::AppPaths& paths,
                                       platform::AlertPresenter& alerts, platform::MainQueue& main,
                                       platform::NotificationCenter& center,
                                       const platform::Clock& clock, ApprovalLimits limits,
                                       PeerCredential peer)
    : paths_(paths),
      alerts_(alerts),
      main_(main),
      center_(center),
      clock_(clock),
      limits_(limits),
      frame_(std::make_unique<LocalSocketService>(
          paths,
          LocalSocketService::Setup{approvalSocketName, approvalPidName, "com.qivra.mcp-approval",
                                    "com.qivra.mcp-approval.prompts",
                                    "[MCPApproval] Rejected approval connection from another user",
                                    [this](int fd) { handleConnection(fd); },
                                    [](int fd) { writeApprovalResponse(fd, false, busyReason); },
                                    limits.request, std::move(peer)})) {}

MCPApprovalService::~MCPApprovalService() {
    shutdown_.request_stop();
    frame_.reset();  // every waiting request has now closed its alert
    if (main_.isMainThread()) return;
    std::unique_lock lock(promptsMutex_);
    promptsEnded_.wait(lock, [&] { return promptsRunning_ == 0; });
}

void MCPApprovalService::start() {
    frame_->start();
}

void MCPApprovalService::stop() {
    frame_->stop();
}

void MCPApprovalService::handleConnection(int fd) {
    const std::string bytes = readMessage(fd, maxApprovalRequestBytes, limits_.request);
    if (bytes.empty()) return;  // a probe, or a client that sent nothing in time
    if (!platform::isValidUtf8(bytes)) {
        writeApprovalResponse(fd, false, invalidReason);
        return;
    }
    const auto text = platform::trimmedWhitespace(bytes);
    const auto request = decodeMessage<MCPApprovalRequest>(text);
    if (const auto report = request ? std::nullopt : decodeMessage<MCPAuditWriteReport>(text)) {
        main_.post([this, failure = report->failure] {
            platform::UserInfo info;
            if (failure) info["failure"] = *failure;
            center_.post(mcpAuditWriteDidChange, info);
        });
        return;
    }
    if (!request) {
        writeApprovalResponse(fd, false, invalidReason);
        return;
    }
    const auto [approved, reason] = askUser(*request, fd);
    writeApprovalResponse(fd, approved, reason);
}

MCPApprovalService::Answer MCPApprovalService::answerInProcess(const MCPApprovalRequest& request) {
    if (main_.isMainThread()) return promptUser(request, shutdown_.get_token());
    return askUser(request);
}

MCPApprovalService::Answer MCPApprovalService::askUser(const MCPApprovalRequest& request, int fd) {
    struct Box {
        std::mutex mutex;
        std::optional<Answer> answer;
        std::stop_source close;  // closes the alerts as if escaped
        // Rung when the answer is in or the service stops.
        platform::FileDescriptor bell{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
        void ring() const {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto rung = ::write(bell.get(), &one, sizeof one);
        }
    };
    auto box = std::make_shared<Box>();
    if (box->bell.get() < 0) return {false, deniedReason};
    main_.post([this, box, request] {
        {
            std::lock_guard lock(promptsMutex_);
            if (box->close.stop_requested()) return;  // too late: the request has its answer
            ++promptsRunning_;
        }
        const Answer answer = promptUser(request, box->close.get_token());
        {
            std::lock_guard lock(box->mutex);
            box->answer = answer;
        }
        box->ring();
        std::lock_guard lock(promptsMutex_);
        --promptsRunning_;
        promptsEnded_.notify_all();
    });
    const std::stop_callback stopping(shutdown_.get_token(), [box] { box->ring(); });
    // Wait for the answer, the client hanging up, the service stopping or
    // the prompt's time, whichever comes first.
    const auto deadline = std::chrono::steady_clock::now() + limits_.prompt;
    const char* reason = deniedReason;
    for (;;) {
        {
            std::lock_guard lock(box->mutex);
            if (box->answer) return *box->answer;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || shutdown_.stop_requested()) break;
        std::array<pollfd, 2> waiting{{{box->bell.get(), POLLIN, 0}, {fd, POLLRDHUP, 0}}};
        if (::poll(waiting.data(), fd < 0 ? 1 : 2, static_cast<int>(left.count())) < 0 &&
            errno != EINTR)
            break;
        if ((waiting[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
            reason = goneReason;
            break;
        }
        std::uint64_t rings = 0;
        [[maybe_unused]] const auto read = ::read(box->bell.get(), &rings, sizeof rings);
    }
    {
        // Under the prompts' lock, so a prompt not yet begun never begins.
        std::lock_guard prompts(promptsMutex_);
        box->close.request_stop();
    }
    return {false, reason};
}

MCPApprovalService::Answer MCPApprovalService::promptUser(const MCPApprovalRequest& request,
                                                          std::stop_token stop) {
    const auto alert = approvalAlert(request);
    const auto chosen = static_cast<std::size_t>(alerts_.runModal(alert, stop));
    const std::string button = chosen < alert.buttons.size() ? alert.buttons[chosen] : "";
    if (button == allowOnceButton) return {true, "approved once"};
    if (button != alwaysAllowButton) return {false, deniedReason};
    if (!confirmAlwaysAllow(request.tool, stop)) return {false, "always-allow cancelled"};
    return allowAlways(request.tool);
}

bool MCPApprovalService::confirmAlwaysAllow(const std::string& tool, std::stop_token stop) {
    return alerts_.runModal(alwaysAllowConfirmation(tool), stop) == 0;
}

MCPApprovalService::Answer MCPApprovalService::allowAlways(const std::string& tool) {
    try {
        // The user's hand edits that no longer decode are kept, not replaced.
        std::optional<fs::path> keptAside;
        auto store = MCPPolicyStore::loadForChange(paths_, clock_.now(), keptAside);
        store.tools[tool] = "always";
        store.save(paths_);
    } catch (const std::exception& error) {
        // The user allowed this call; only the lasting rule could not be kept.
        platform::systemLog(std::string("[MCPApproval] Could not record the tool as always "
                                        "allowed: ") +
                            error.what());
        return {true, "approved once"};
    }
    center_.post(mcpPolicyDidChange);
    return {true, "approved always"};
}

}  // namespace qivra::remote
