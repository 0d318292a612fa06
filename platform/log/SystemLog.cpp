#include "platform/log/SystemLog.h"

#include <algorithm>
#include <iostream>
#include <mutex>

namespace qivra::platform {

namespace {

struct LogState {
    std::mutex mutex;
    bool capturing = false;
    std::vector<std::string> captured;
};

LogState& state() {
    static LogState instance;
    return instance;
}

}  // namespace

void systemLog(std::string_view line) {
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (log.capturing) {
        log.captured.emplace_back(line);
        return;
    }
    std::cerr << line << '\n' << std::flush;
}

SystemLogCapture::SystemLogCapture() {
    std::lock_guard lock(state().mutex);
    state().capturing = true;
    state().captured.clear();
}

SystemLogCapture::~SystemLogCapture() {
    std::lock_guard lock(state().mutex);
    state().capturing = false;
    state().captured.clear();
}

std::vector<std::string> SystemLogCapture::lines() const {
    std::lock_guard lock(state().mutex);
    return state().captured;
}

std::size_t SystemLogCapture::count(std::string_view text) const {
    std::lock_guard lock(state().mutex);
    return static_cast<std::size_t>(
        std::count_if(state().captured.begin(), state().captured.end(),
                      [&](const std::string& line) { return line.find(text) != line.npos; }));
}

}  // namespace qivra::platform
