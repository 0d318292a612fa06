#include "mcp/MCPPolicy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

#include "mcp/Utf8Text.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/text/Utf8.h"

namespace qivra::mcp {

namespace fs = std::filesystem;

namespace {

constexpr auto window = std::chrono::seconds(60);

std::chrono::nanoseconds sinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// What tells one version of a file from another without reading it: a
// write changes the size or the times, a replacement the inode, and the
// change time cannot be set back by hand.
struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    std::chrono::nanoseconds modified;
    std::chrono::nanoseconds changed;

    explicit FileStamp(const struct stat& info)
        : device(info.st_dev),
          inode(info.st_ino),
          size(info.st_size),
          modified(sinceEpoch(info.st_mtim)),
          changed(sinceEpoch(info.st_ctim)) {}
    bool operator==(const FileStamp&) const = default;
};

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The lines of the shells file, trimmed, without blanks and comments.
std::vector<std::string> listedShells(const fs::path& file) {
    std::vector<std::string> shells;
    const auto bytes = platform::readWholeFile(file);
    if (!bytes || !platform::isValidUtf8(*bytes)) return shells;
    for (const auto line : trimmedLines(*bytes))
        if (!line.starts_with('#')) shells.emplace_back(line);
    return shells;
}

}  // namespace

struct MCPPolicy::CachedReading {
    FileStamp stamp;
    Reading reading;
};

MCPPolicy::MCPPolicy(Setup setup)
    : setup_(std::move(setup)), file_(remote::MCPPolicyStore::policyURL(setup_.paths)) {}

const ToolNameSet& MCPPolicy::rateLimitedTools() {
    static const ToolNameSet names = {"click",
                                      "type_text",
                                      "press_key",
                                      "mouse_move",
                                      "mouse_drag",
                                      "mouse_scroll",
                                      "set_clipboard",
                                      "get_clipboard",
                                      "run_shell",
                                      "open_url",
                                      "activate_app",
                                      "focus_window",
                                      "move_window",
                                      "click_menu",
                                      "speak",
                                      "stop_speaking",
                                      "listen",
                                      "request_permission",
                                      "click_element",
                                      "perform_actions",
                                      "boost_rate_limit",
                                      "shell_session",
                                      "tile_window",
                                      "launch_app",
                                      "kill_app",
                                      "dismiss_dialog",
                                      "query_log",
                                      "qivra_run_shortcut",
                                      "qivra_execution_result",
                                      "qivra_create_shortcut",
                                      "qivra_update_shortcut_note",
                                      "qivra_create_action",
                                      "qivra_add_action_to_shortcut",
                                      "qivra_create_hotkey_trigger",
                                      "qivra_start",
                                      "qivra_stop",
                                      "qivra_save",
                                      "shortcuts_run",
                                      "shortcuts_view"};
    return names;
}

const std::vector<std::string>& MCPPolicy::builtInShells() {
    static const std::vector<std::string> shells = {"/bin/bash", "/bin/sh", "/bin/zsh"};
    return shells;
}

MCPPolicy::Reading MCPPolicy::read() const {
    // Taken before the file is looked at: a write after this moment gets a
    // later change time than a file settled before it.
    const auto start = std::chrono::system_clock::now().time_since_epoch();
    struct stat info {};
    const bool regular = ::stat(file_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (regular) {
        std::lock_guard lock(cacheMutex_);
        if (cached_ && cached_->stamp == FileStamp(info)) return cached_->reading;
    }
    Reading reading = readFile();
    // The content read may be newer than `info`; it is then kept under a
    // stamp the file no longer has, and the next call reads it again.
    if (regular && sinceEpoch(info.st_ctim) < start - setup_.settleTime) {
        auto cached =
            std::make_shared<const CachedReading>(CachedReading{FileStamp(info), reading});
        std::lock_guard lock(cacheMutex_);
        cached_ = std::move(cached);
    }
    return reading;
}

MCPPolicy::Reading MCPPolicy::readFile() const {
    Reading reading;
    const auto read = platform::readFileUpTo(file_, remote::MCPPolicyStore::maxBytes);
    // Only a file that is not there gives the defaults; a link that leads
    // nowhere may stand for a policy on a drive not mounted now.
    struct stat link {};
    if (read.status == platform::BoundedRead::Status::missing &&
        ::lstat(file_.c_str(), &link) != 0 && errno == ENOENT)
        return reading;
    if (read.ok()) {
        if (auto store = remote::MCPPolicyStore::decode(read.bytes)) {
            reading.store_ = std::make_shared<const remote::MCPPolicyStore>(std::move(*store));
            return reading;
        }
    }
    // A file that may be there but says nothing readable (no access, not a
    // file, too large, not a policy) must not open the gates a "lockdown"
    // in it closed: every tool asks until it is mended.
    reading.undecodable_ = true;
    const std::string content =
        read.ok() ? read.bytes : std::string("\0unreadable", 11) + char(read.status);
    bool warn = false;
    {
        std::lock_guard lock(warnedMutex_);
        if (warnedContent_ != content) {
            warnedContent_ = content;
            warn = true;
        }
    }
    if (warn && setup_.warn)
        setup_.warn("⚠️  " + file_.string() +
                    " cannot be read as a policy — every tool asks for approval until it is "
                    "fixed.");
    return reading;
}

std::string MCPPolicy::Reading::effectiveLevel(std::string_view tool) const {
    if (undecodable_) return "ask";
    if (store_) {
        if (const auto entry = store_->tools.find(std::string(tool)); entry != store_->tools.end())
            return entry->second;
        if (store_->globalLevel == "permissive") return "always";
        if (store_->globalLevel == "lockdown") return "deny";
    }
    return remote::defaultAlwaysMCPTools().contains(tool) ? "always" : "ask";
}

int MCPPolicy::Reading::rateLimitPerMinute() const {
    const std::int64_t limit =
        store_ && store_->rateLimitPerMinute ? *store_->rateLimitPerMinute : defaultRateLimit;
    return static_cast<int>(std::clamp<std::int64_t>(limit, 1, 600));
}

bool MCPPolicy::Reading::exemptAlwaysFromRateLimit() const {
    return store_ && store_->exemptAlwaysFromRateLimit.value_or(false);
}

MCPPolicy::Decision MCPPolicy::decide(const Reading& policy,
                                      remote::MCPApprovalRequest call) const {
    const std::string level = policy.effectiveLevel(call.tool);
    if (level == "always") return {true, "allowed", std::nullopt};
    if (level == "deny") return {false, "denied by policy", "POLICY_DENIED"};
    if (level == "ask") {
        if (call.summary.empty()) call.summary = call.tool;
        const auto outcome = setup_.approver.requestApproval(call);
        if (outcome.approved) return {true, outcome.reason, std::nullopt};
        return {false, outcome.reason, outcome.code};
    }
    return {false, "unknown policy level '" + level + "'", "POLICY_DENIED"};
}

void MCPPolicy::pruneWindow(platform::MonotonicTime now) {
    // An admission exactly 60 seconds old still counts.
    while (!admissions_.empty() && now - admissions_.front() > window)
        admissions_.pop_front();
}

bool MCPPolicy::consumeRateLimitSlot(int limit) {
    std::lock_guard lock(rateMutex_);
    const auto now = setup_.clock.now();
    if (burstEnd_ && *burstEnd_ > now) return true;
    pruneWindow(now);
    if (admissions_.size() >= static_cast<std::size_t>(std::max(limit, 0))) return false;
    admissions_.push_back(now);
    return true;
}

int MCPPolicy::rateLimitRemaining(int limit) {
    std::lock_guard lock(rateMutex_);
    pruneWindow(setup_.clock.now());
    return std::max(0, limit - static_cast<int>(admissions_.size()));
}

double MCPPolicy::grantBurst(double seconds) {
    if (!(seconds > 1)) seconds = 1;  // NaN too
    seconds = std::min(seconds, maxBurstSeconds);
    std::lock_guard lock(rateMutex_);
    burstEnd_ = setup_.clock.now() + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::duration<double>(seconds));
    return seconds;
}

double MCPPolicy::burstSecondsRemaining() const {
    std::lock_guard lock(rateMutex_);
    const auto now = setup_.clock.now();
    if (!burstEnd_ || *burstEnd_ <= now) return 0;
    return std::chrono::duration<double>(*burstEnd_ - now).count();
}

bool MCPPolicy::isSensitiveEnvironmentName(std::string_view name) {
    const std::string upper = upperAscii(name);
    if (upper.find("QIVRA") != std::string::npos) return true;  // QIVRA_MCP_TOKEN among them
    return upper.find("MCP") != std::string::npos &&
           (upper.find("TOKEN") != std::string::npos || upper.find("SECRET") != std::string::npos ||
            upper.find("KEY") != std::string::npos);
}

bool MCPPolicy::isAllowedShell(std::string_view path) const {
    const std::string shell(path);
    if (!shell.starts_with('/') || shell.find("..") != std::string::npos) return false;
    if (!(setup_.installed ? setup_.installed(shell) : isExecutableFile(shell))) return false;
    const auto& builtIn = builtInShells();
    if (std::find(builtIn.begin(), builtIn.end(), shell) != builtIn.end()) return true;
    const auto listed = listedShells(setup_.shellsFile);
    return std::find(listed.begin(), listed.end(), shell) != listed.end();
}

}  // namespace qivra::mcp
