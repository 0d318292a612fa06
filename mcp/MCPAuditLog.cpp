#include "mcp/MCPAuditLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace qivra::mcp {

namespace fs = std::filesystem;

namespace {

// "2025-03-04T05:06:07.089Z".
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

}  // namespace

MCPAuditLog::MCPAuditLog(const platform::AppPaths& paths, const MCPAgentIdentity& identity,
                         const platform::Clock& clock, pid_t pid)
    : paths_(paths), identity_(identity), clock_(clock), pid_(pid) {}

std::string MCPAuditLog::formatLine(platform::TimePoint time, std::string_view agent, pid_t pid,
                                    std::string_view tool, std::string_view decision,
                                    const std::optional<std::string>& code,
                                    const std::vector<std::string>& argNames) {
    // Object members are kept in ascending key order.
    nlohmann::json line = {{"agent", agent},
                           {"decision", decision},
                           {"pid", pid},
                           {"tool", tool},
                           {"ts", utcMilliseconds(time)}};
    if (code) line["code"] = *code;
    if (!argNames.empty()) line["args"] = argNames;
    // A name from the environment or a client may hold bytes that are not
    // UTF-8: they are replaced, so a refused call still leaves its line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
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
    queue_.async([this, line = std::move(line)] { append(line); });
}

bool MCPAuditLog::flush(std::chrono::nanoseconds limit) {
    return queue_.sync(limit);
}

fs::path MCPAuditLog::fileURL() const {
    try {
        paths_.ensureSocketFolder();  // the private folder the policy and sockets share
    } catch (const std::exception&) {
        // The append that follows fails silently.
    }
    return paths_.supportFolder() / "mcp-audit.jsonl";
}

fs::path MCPAuditLog::rotatedFileURL() const {
    return paths_.supportFolder() / "mcp-audit.1.jsonl";
}

void MCPAuditLog::append(const std::string& line) const {
    const fs::path file = fileURL();
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 &&
        static_cast<std::uintmax_t>(info.st_size) > rotationBytes) {
        const fs::path older = rotatedFileURL();
        ::unlink(older.c_str());
        ::rename(file.c_str(), older.c_str());
        ::chmod(older.c_str(), 0600);
    }
    // One write in append mode keeps lines of several processes whole.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
        ::close(fd);
    }
    ::chmod(file.c_str(), 0600);
}

}  // namespace qivra::mcp
