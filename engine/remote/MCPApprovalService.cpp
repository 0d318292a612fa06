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
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace qivra::remote {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxRequestBytes = 8192;
constexpr const char* busyReason = "APPROVAL_BUSY: too many approval prompts are already waiting";
constexpr const char* deniedReason = "denied by user";
constexpr const char* goneReason = "denied: the client disconnected";
// The longest client name the prompt shows.
constexpr std::size_t clientNameLimit = 60;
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

// The first line of `text`, its control characters as spaces, cut to
// `limit` characters; an ellipsis shows that something was left out.
std::string oneLine(const std::string& text, std::size_t limit) {
    std::string line;
    bool cut = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' || byte == '\r' || text.compare(i, 3, "\u2028") == 0 ||
            text.compare(i, 3, "\u2029") == 0 || text.compare(i, 2, "\u0085") == 0) {
            cut = i + 1 < text.size();
            break;
        }
        line += byte < 0x20 || byte == 0x7F ? ' ' : text[i];
    }
    std::string shown = platform::graphemesShortened(line, limit);
    if (cut && shown.size() == line.size()) shown += "\u2026";
    return shown;
}

}  // namespace

platform::Alert approvalAlert(const MCPApprovalRequest& request) {
    const std::string client =
        oneLine(platform::trimmedWhitespace(request.client), clientNameLimit);
    std::string arguments;
    for (const auto& argument : request.arguments)
        arguments += "\n" + oneLine(argument.name, clientNameLimit) + ": " +
                     oneLine(argument.value, approvalValueLimit);
    if (request.arguments.empty())  // a server that sends the names only
        for (const auto& key : request.argKeys)
            arguments += "\n" + oneLine(key, clientNameLimit);
    if (arguments.empty()) arguments = " (none)";
    // Deny is the default and the escape button: a stray Return from a user
    // typing elsewhere, or closing the alert, never approves.
    return {"Allow MCP tool " + quoted(request.tool) + "?",
            (client.empty() ? std::string("An MCP client that gave no name")
                            : "The MCP client " + quoted(client)) +
                " wants to run this tool on this computer.\n\n" +
                oneLine(request.summary, approvalValueLimit) + "\n\nArguments:" + arguments,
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
