#include "platform/log/SystemLog.h"

#include <algorithm>
#include <iostream>
#include <mutex>

namespace qivra::platform {

namespace {

struct LogState {
    std::mutex mutex;
    std::unique_ptr<LogSink> sink = std::make_unique<StandardErrorLogSink>();
    bool capturing = false;
    std::vector<SystemLogCapture::Line> captured;
};

LogState& state() {
    // Never destroyed: threads still running at exit may log.
    static LogState* const instance = new LogState;
    return *instance;
}

}  // namespace

void StandardErrorLogSink::write(LogPriority, std::string_view line) {
    std::cerr << line << '\n' << std::flush;
}

void useSystemLogSink(std::unique_ptr<LogSink> sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

void systemLog(std::string_view line, LogPriority priority) {
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (log.capturing) {
        log.captured.push_back({priority, std::string(line)});
        return;
    }
    log.sink->write(priority, line);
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

std::vector<SystemLogCapture::Line> SystemLogCapture::entries() const {
    std::lock_guard lock(state().mutex);
    return state().captured;
}

std::vector<std::string> SystemLogCapture::lines() const {
    std::vector<std::string> texts;
    for (auto& line : entries())
        texts.push_back(std::move(line.text));
    return texts;
}

std::size_t SystemLogCapture::count(std::string_view text) const {
    const auto captured = entries();
    return static_cast<std::size_t>(
        std::count_if(captured.begin(), captured.end(),
                      [&](const auto& line) { return line.text.find(text) != line.text.npos; }));
}

}  // namespace qivra::platform
