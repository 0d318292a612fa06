#pragma once

#include <functional>
#include <map>

#include "mcp/tools/BlockerTool.h"
#include "mcp/tools/ScreenCompareTool.h"
#include "mcp/tools/ScreenReaderTool.h"
#include "mcp/tools/ScreenshotTool.h"
#include "mcp/tools/WaitTool.h"
#include "mcp/tools/WindowManagerTool.h"
#include "platform/qt/QtImageEncoder.h"
#include "tests/mcp/tools/ToolResultText.h"
#include "tests/support/SimDesktop.h"

namespace qivra::mcp {

// Monotonic time that moves only when a tool sleeps; things a test
// scheduled happen once time reaches them.
class SleepingTime final : public platform::MonotonicClock, public platform::Sleeper {
public:
    platform::MonotonicTime now() const override { return now_; }
    bool sleepFor(platform::Duration duration, std::stop_token) override {
        now_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
        ++sleeps;
        for (auto due = events_.begin(); due != events_.end() && due->first <= now_;) {
            due->second();
            due = events_.erase(due);
        }
        return true;
    }
    void at(double seconds, std::function<void()> event) {
        events_.emplace(platform::MonotonicTime{} +
                            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(seconds)),
                        std::move(event));
    }
    int sleeps = 0;

private:
    platform::MonotonicTime now_{};
    std::multimap<platform::MonotonicTime, std::function<void()>> events_;
};

// Every screen tool over one simulated desktop.
struct ScreenToolsRig {
    test::SimDesktop desktop;
    SleepingTime time;
    platform::QtImageEncoder encoder;
    WindowManagerTool windows{{*desktop.windows, *desktop.workspace, *desktop.accessibility, time}};
    ScreenReaderTool reader{{*desktop.workspace, *desktop.accessibility, time}};
    WaitTool wait{{windows, reader, time, time}};
    BlockerTool blockers{{*desktop.windows, *desktop.accessibility}};
    ScreenshotTool screenshots{{*desktop.capture, desktop.screen, encoder}};
    ScreenCompareTool compare{{*desktop.capture, desktop.screen, encoder}};
};

inline bool isError(const ToolResult& result) {
    return result.value("isError", false);
}
inline std::string codeOf(const ToolResult& result) {
    return result.value("code", "");
}

}  // namespace qivra::mcp
