#include "mcp/MCPAuditLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <nlohmann/json.hpp>

namespace qivra::mcp {

namespace fs = std::filesystem;

std::string utcMilliseconds(platform::TimePoint time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch());
    auto secondsPart = floor<seconds>(sinceEpoch);
    const auto millis = (sinceEpoch - secondsPart).count();
    const std::time_t whole = secondsPart.count();
    std::tm parts{};
    gmtime_r(&whole, &parts);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string auditWriteNotice(const std::optional<std::string>& failure) {
    if (!failure) return "The MCP audit log is written again, with the lines kept meanwhile.";
    return "The MCP audit log could not be written (" + *failure +
           "). Its new lines are kept and written as soon as the file can be written.";
}

MCPAuditLog::MCPAuditLog(const platform::AppPaths& paths, const MCPAgentIdentity& identity,
                         const platform::Clock& clock, pid_t pid, WriteObserver observer)
    : paths_(paths),
      identity_(identity),
      clock_(clock),
      pid_(pid),
      observer_(std::move(observer)) {}

namespace {

// The innermost batch open on this thread.
thread_local MCPAuditLog::Batch* openBatch = nullptr;

// `text` as a JSON string, as the JSON library writes it with invalid UTF-8
// replaced. Printable ASCII other than the quote and the backslash (tool,
// decision and argument names as a rule) stands as it is; anything else is
// left to the library. A name from the environment or a client may hold
// bytes that are not UTF-8: they are replaced, so a refused call still
// leaves its line.
void appendJsonString(std::string& line, std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (plain) {
        line.append(1, '"').append(text).append(1, '"');
        return;
    }
    line += nlohmann::json(std::string(text))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string MCPAuditLog::formatLine(platform::TimePoint time, std::string_view agent, pid_t pid,
                                    std::string_view tool, std::string_view decision,
                                    const std::optional<std::string>& code,
                                    const std::vector<std::string>& argNames) {
    // Written member by member, one line per call: members in ascending key
    // order, as a JSON object of the library would keep them.
    std::string line = "{\"agent\":";
    appendJsonString(line, agent);
    if (!argNames.empty()) {
        line += ",\"args\":[";
        for (std::size_t i = 0; i < argNames.size(); ++i) {
            if (i > 0) line += ',';
            appendJsonString(line, argNames[i]);
        }
        line += ']';
    }
    if (code) {
        line += ",\"code\":";
        appendJsonString(line, *code);
    }
    line += ",\"decision\":";
    appendJsonString(line, decision);
    line += ",\"pid\":" + std::to_string(pid) + ",\"tool\":";
    appendJsonString(line, tool);
    line += ",\"ts\":\"" + utcMilliseconds(time) + "\"}\n";
    return line;
}

void MCPAuditLog::record(std::string_view tool, std::string_view decision,
                         const std::optional<std::string>& code,
                         const std::vector<std::string>& argNames) {
    std::string line;
    try {
        line =
            formatLine(clock_.now(), identity_.currentName(), pid_, tool, decision, code, argNames);
    } catch (const std::exception&) {
        return;
    }
    if (Batch* batch = outermostOf(openBatch)) {
        std::lock_guard lock(pendingMutex_);
        if (!handedOver_) {
            batch->lines_.push_back(std::move(line));
            return;
        }
    }
    std::vector<std::string> lines;
    lines.push_back(std::move(line));
    enqueue(std::move(lines));
}

MCPAuditLog::Batch* MCPAuditLog::outermostOf(Batch* innermost) const {
    Batch* outermost = nullptr;
    for (Batch* batch = innermost; batch != nullptr; batch = batch->outer_)
        if (&batch->log_ == this) outermost = batch;
    return outermost;
}

void MCPAuditLog::enqueue(std::vector<std::string> lines) {
    {
        std::lock_guard lock(pendingMutex_);
        for (const auto& line : lines)
            pending_ += line;
    }
    queueWrite();
}

void MCPAuditLog::queueWrite() {
    {
        std::lock_guard lock(pendingMutex_);
        if (pending_.empty() || std::exchange(writeQueued_, true)) return;
    }
    queue_.async([this] { writePending(); });
}

void MCPAuditLog::writePending() {
    std::string lines;
    {
        std::lock_guard lock(pendingMutex_);
        lines.swap(pending_);
        writeQueued_ = false;
    }
    const auto failure = append(lines);
    if (!lines.empty()) keep(std::move(lines));
    written(failure);
}

void MCPAuditLog::keep(std::string unwritten) {
    std::lock_guard lock(pendingMutex_);
    if (pending_.empty())
        pending_.swap(unwritten);
    else
        pending_.insert(0, unwritten);
    if (pending_.size() <= keptBytes) return;
    const auto end = pending_.find('\n', pending_.size() - keptBytes - 1);
    pending_.erase(0, end == std::string::npos ? pending_.size() : end + 1);
}

void MCPAuditLog::written(const std::optional<std::string>& failure) {
    if (failure == lastFailure_) return;
    lastFailure_ = failure;
    if (observer_) observer_(failure);
}

MCPAuditLog::Batch::Batch(MCPAuditLog& log)
    : log_(log), outer_(openBatch), outermost_(log.outermostOf(openBatch) == nullptr) {
    if (outermost_) {
        std::lock_guard lock(log_.pendingMutex_);
        log_.holding_.push_back(this);
    }
    openBatch = this;
}

MCPAuditLog::Batch::~Batch() {
    openBatch = outer_;
    if (!outermost_) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(log_.pendingMutex_);
        std::erase(log_.holding_, this);
        lines.swap(lines_);
    }
    if (!lines.empty()) log_.enqueue(std::move(lines));
}

void MCPAuditLog::handOverHeldLines() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(pendingMutex_);
        handedOver_ = true;
        for (Batch* batch : holding_) {
            std::move(batch->lines_.begin(), batch->lines_.end(), std::back_inserter(lines));
            batch->lines_.clear();
        }
    }
    if (!lines.empty()) enqueue(std::move(lines));
}

bool MCPAuditLog::flush(std::chrono::nanoseconds limit) {
    queueWrite();
    return queue_.sync(limit);
}

fs::path MCPAuditLog::fileURL() const {
    return paths_.supportFolder() / "mcp-audit.jsonl";
}

fs::path MCPAuditLog::rotatedFileURL() const {
    return paths_.supportFolder() / "mcp-audit.1.jsonl";
}

int MCPAuditLog::openForAppending(std::string& failure) const {
    const fs::path file = fileURL();
    const auto open = [&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) failure = file.string() + ": " + std::strerror(errno);
        return fd;
    };
    int fd = open();
    if (fd < 0 && errno == ENOENT) {
        try {
            paths_.ensureSocketFolder();  // the private folder the policy and sockets share
        } catch (const std::exception& error) {
            failure = error.what();
            return -1;
        }
        fd = open();
    }
    return fd;
}

std::optional<std::string> MCPAuditLog::append(std::string& lines) const {
    std::string failure;
    int fd = openForAppending(failure);
    if (fd < 0) return failure;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > rotationBytes) {
        ::close(fd);
        const fs::path file = fileURL();
        const fs::path older = rotatedFileURL();
        ::unlink(older.c_str());
        ::rename(file.c_str(), older.c_str());
        ::chmod(older.c_str(), 0600);
        fd = openForAppending(failure);
        if (fd < 0) return failure;
        if (::fstat(fd, &info) != 0) info.st_mode = 0;
    }
    // One write in append mode keeps lines of several processes whole; a
    // short one (the disk filling up) is followed by the rest.
    while (!lines.empty()) {
        const auto count = ::write(fd, lines.data(), lines.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            failure = fileURL().string() + ": " + std::strerror(count < 0 ? errno : ENOSPC);
            break;
        }
        lines.erase(0, static_cast<std::size_t>(count));
    }
    // A wider file made by hand; never a device the name leads to.
    if (S_ISREG(info.st_mode) && (info.st_mode & 07777) != 0600) ::fchmod(fd, 0600);
    ::close(fd);
    if (lines.empty()) return std::nullopt;
    return failure;
}

}  // namespace qivra::mcp
