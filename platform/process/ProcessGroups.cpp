#include "platform/process/ProcessGroups.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/FileDescriptor.h"

namespace qivra::platform {

namespace {

enum class Field { group = 3, session = 4 };

// The process group or session of a process that has not exited, from
// /proc/pid/stat, counted after the command name's closing parenthesis
// (names may hold blanks and parentheses): ") S ppid pgrp session".
std::optional<pid_t> fieldOf(const std::filesystem::path& statFile, Field field) {
    // Plain reads: a process may go away mid-read, which streams would throw at.
    char buffer[1024];
    const FileDescriptor fd(::open(statFile.c_str(), O_RDONLY | O_CLOEXEC));
    const ssize_t got = fd.get() < 0 ? -1 : ::read(fd.get(), buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    const std::string_view text(buffer, static_cast<std::size_t>(got));
    const auto close = text.rfind(')');
    if (close == std::string_view::npos || close + 2 >= text.size() || text[close + 2] == 'Z')
        return std::nullopt;  // a zombie is gone but for its exit status
    std::size_t position = close + 1;
    for (int skipped = 1; skipped < static_cast<int>(field); ++skipped) {
        position = text.find(' ', position + 1);
        if (position == std::string::npos) return std::nullopt;
    }
    pid_t value = 0;
    const char* begin = text.data() + position + 1;
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc()) return {};
    return value;
}

std::vector<pid_t> members(pid_t id, Field field) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto name = entry.path().filename().string();
        pid_t pid = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ec != std::errc())
            continue;
        if (fieldOf(entry.path() / "stat", field) == id) found.push_back(pid);
    }
    return found;
}

}  // namespace

int signalSession(pid_t session, int signal) {
    if (session <= 1) return 0;
    int reached = 0;
    for (pid_t pid : members(session, Field::session))
        if (::kill(pid, signal) == 0) ++reached;
    return reached;
}

bool sessionHasProcesses(pid_t session) {
    return session > 1 && !members(session, Field::session).empty();
}

bool groupHasProcesses(pid_t group) {
    return group > 1 && !members(group, Field::group).empty();
}

bool processEnded(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace qivra::platform
