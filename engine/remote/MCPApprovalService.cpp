#include "engine/remote/MCPApprovalService.h"

#include <sys/socket.h>

#include <array>
#include <filesystem>

#include "engine/remote/MCPPolicyStore.h"
#include "platform/files/KeepAside.h"
#include "platform/log/SystemLog.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace qivra::remote {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxRequestBytes = 8192;
constexpr const char* busyReason = "APPROVAL_BUSY: too many approval prompts are already waiting";
constexpr const char* deniedReason = "denied by user";
constexpr const char* invalidReason = "invalid request";

// Tools whose permanent approval hands agents the user's full power: the
// shell and app tools, and the pair that writes a command and then runs it.
constexpr std::array highRiskTools = {"run_shell", "shell_session",       "launch_app",
                                      "kill_app",  "qivra_create_action", "qivra_run_shortcut"};

bool isHighRisk(const std::string& tool) {
    for (const char* name : highRiskTools)
        if (tool == name) return true;
    return false;
}

std::string quoted(const std::string& tool) {
    return "\u201C" + tool + "\u201D";
}

}  // namespace

platform::Alert approvalAlert(const MCPApprovalRequest& request) {
    std::string parameters;
    for (const auto& key : request.argKeys)
        parameters += (parameters.empty() ? "" : ", ") + key;
    if (request.argKeys.empty()) parameters = "(none)";
    // Deny is the default and the escape button: a stray Return from a user
    // typing elsewhere, or closing the alert, never approves.
    return {"Allow MCP tool " + quoted(request.tool) + "?",
            "Cursor (or another MCP client) wants to run this tool on this computer.\n\n" +
                request.summary + "\n\nParameters: " + parameters,
            {"Allow Once", "Always Allow", "Deny"},
            platform::AlertStyle::Warning,
            2,
            2};
}

platform::Alert alwaysAllowConfirmation(const std::string& tool) {
    const std::string warning =
        isHighRisk(tool)
            ? "Warning: " + quoted(tool) +
                  " lets agents run arbitrary commands and control apps on this computer with "
                  "your full user privileges. Granting it permanently means any connected agent "
                  "can do so without asking you."
            : "Any MCP client connected to Qivra Pro will be able to run " + quoted(tool) +
                  " silently from now on.";
    return {"Always allow " + quoted(tool) + " for every agent, without asking?",
            warning + "\n\nYou can change this in Preferences \u2192 Permissions.",
            {"Always Allow", "Cancel"},
            platform::AlertStyle::Critical,
            1,
            1};
}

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
    const std::string bytes = readMessage(fd, maxRequestBytes, limits_.request);
    if (bytes.empty()) return;  // a probe, or a client that sent nothing in time
    std::optional<MCPApprovalRequest> request;
    if (platform::isValidUtf8(bytes))
        request = decodeMessage<MCPApprovalRequest>(platform::trimmedWhitespace(bytes));
    if (!request) {
        writeApprovalResponse(fd, false, invalidReason);
        return;
    }
    const auto [approved, reason] = askUser(*request);
    writeApprovalResponse(fd, approved, reason);
}

MCPApprovalService::Answer MCPApprovalService::answerInProcess(const MCPApprovalRequest& request) {
    if (main_.isMainThread()) return promptUser(request, shutdown_.get_token());
    return askUser(request);
}

MCPApprovalService::Answer MCPApprovalService::askUser(const MCPApprovalRequest& request) {
    struct Box {
        std::mutex mutex;
        std::condition_variable_any answered;
        std::optional<Answer> answer;
        std::stop_source close;  // closes the alerts as if escaped
    };
    auto box = std::make_shared<Box>();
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
        box->answered.notify_all();
        std::lock_guard lock(promptsMutex_);
        --promptsRunning_;
        promptsEnded_.notify_all();
    });
    std::unique_lock lock(box->mutex);
    if (box->answered.wait_for(lock, shutdown_.get_token(), limits_.prompt,
                               [&] { return box->answer.has_value(); }))
        return *box->answer;
    lock.unlock();
    {
        // Under the prompts' lock, so a prompt not yet begun never begins.
        std::lock_guard prompts(promptsMutex_);
        box->close.request_stop();
    }
    return {false, deniedReason};
}

MCPApprovalService::Answer MCPApprovalService::promptUser(const MCPApprovalRequest& request,
                                                          std::stop_token stop) {
    switch (alerts_.runModal(approvalAlert(request), stop)) {
        case 0:
            return {true, "approved once"};
        case 1:
            if (!confirmAlwaysAllow(request.tool, stop)) return {false, "always-allow cancelled"};
            return allowAlways(request.tool);
        default:
            return {false, deniedReason};
    }
}

bool MCPApprovalService::confirmAlwaysAllow(const std::string& tool, std::stop_token stop) {
    return alerts_.runModal(alwaysAllowConfirmation(tool), stop) == 0;
}

MCPApprovalService::Answer MCPApprovalService::allowAlways(const std::string& tool) {
    const fs::path file = MCPPolicyStore::policyURL(paths_);
    auto store = MCPPolicyStore::load(paths_);
    try {
        if (!store) {
            // The user's hand edits that no longer decode are kept, not replaced.
            std::error_code missing;
            if (fs::exists(fs::symlink_status(file, missing)))
                platform::keepAside(file, clock_.now());
            store = MCPPolicyStore{"balanced", {}, std::nullopt, std::nullopt};
        }
        store->tools[tool] = "always";
        store->save(paths_);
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
