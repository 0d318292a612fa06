#include "platform/process/ProcessInfo.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

namespace qivra::platform {

namespace {

// The tracer's pid from /proc/<pid>/status; nothing when it cannot be read.
std::optional<long> tracerPid(std::int32_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("TracerPid:")) {
            try {
                return std::stol(line.substr(10));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    return std::nullopt;
}

}  // namespace

std::optional<ProcessState> processState(std::int32_t pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return std::nullopt;
    // "pid (comm) S ...": the name may hold spaces and parentheses, so the
    // state follows the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return std::nullopt;
    const char letter = text[close + 2];
    if (tracerPid(pid).value_or(0) != 0) return ProcessState::traced;
    switch (letter) {
        case 'R':
            return ProcessState::running;
        case 'S':
        case 'D':
        case 'I':
            return ProcessState::sleeping;
        case 'T':
            return ProcessState::stopped;
        case 't':
            return ProcessState::traced;
        case 'Z':
            return ProcessState::zombie;
        default:
            return ProcessState::unknown;
    }
}

std::optional<ProcessHandle> ProcessHandle::open(std::int32_t pid) {
    if (pid <= 0) return std::nullopt;
    FileDescriptor fd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (fd.get() < 0) return std::nullopt;
    return ProcessHandle(pid, std::move(fd));
}

bool ProcessHandle::hasExited() const {
    pollfd ready{fd_.get(), POLLIN, 0};
    // A pidfd reads as ready once its process has ended.
    return ::poll(&ready, 1, 0) > 0;
}

int ProcessHandle::signal(int signal) const {
    if (::syscall(SYS_pidfd_send_signal, fd_.get(), signal, nullptr, 0) == 0) return 0;
    return errno;
}

}  // namespace qivra::platform
