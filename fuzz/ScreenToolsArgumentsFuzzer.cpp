// Argument objects into the screen tools on the simulated desktop: no call
// may crash, hang or leak the password field's text, whatever it is given.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "mcp/tools/BlockerTool.h"
#include "mcp/tools/ScreenCompareTool.h"
#include "mcp/tools/ScreenReaderTool.h"
#include "mcp/tools/ScreenshotTool.h"
#include "mcp/tools/WaitTool.h"
#include "mcp/tools/WindowManagerTool.h"
#include "platform/text/JsonNesting.h"
#include "tests/support/SimDesktop.h"

using namespace qivra;

namespace {

// Time that moves by the sleeps asked for, so a wait ends at once.
struct SkippingTime final : platform::MonotonicClock, platform::Sleeper {
    platform::MonotonicTime now() const override { return time; }
    bool sleepFor(platform::Duration duration, std::stop_token) override {
        time += std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
        return true;
    }
    platform::MonotonicTime time{};
};

// The picture's size as its bytes: the fuzzer checks the tools, not the codec.
struct SizeEncoder final : platform::ImageEncoder {
    std::optional<std::string> encode(const platform::RgbaImage& image, platform::ImageFormat,
                                      double) const override {
        return std::to_string(image.width) + "x" + std::to_string(image.height);
    }
};

struct Tools {
    test::SimDesktop desktop;
    SkippingTime time;
    SizeEncoder encoder;
    mcp::WindowManagerTool windows{
        {*desktop.windows, *desktop.workspace, *desktop.accessibility, time, &desktop.screen}};
    mcp::ScreenReaderTool reader{{*desktop.workspace, *desktop.accessibility, time}};
    mcp::WaitTool wait{{windows, reader, time, time}};
    mcp::BlockerTool blockers{{*desktop.windows, *desktop.accessibility}};
    mcp::ScreenshotTool screenshots{{*desktop.capture, desktop.screen, encoder}};
    mcp::ScreenCompareTool compare{{*desktop.capture, desktop.screen, encoder}};

    mcp::ToolResult call(int which, const nlohmann::json& a) {
        switch (which % 16) {
            case 0:
                return windows.getWindows(a);
            case 1:
                return windows.moveWindow(a);
            case 2:
                return windows.focusWindow(a);
            case 3:
                return windows.activateApp(a);
            case 4:
                return windows.listApps(a);
            case 5:
                return reader.readScreen(a);
            case 6:
                return reader.findElement(a);
            case 7:
                return reader.clickElement(a);
            case 8:
                return reader.clickMenu(a);
            case 9:
                return wait.waitUntil(a);
            case 10:
                return blockers.getFrontmostBlocker(a);
            case 11:
                return blockers.dismissDialog(a);
            case 12:
                return screenshots.takeScreenshot(a);
            case 13:
                return windows.tileWindow(a);
            default:
                return compare.compareScreenshots(a);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (platform::jsonNestsDeeperThan(text, 64)) return 0;
    const auto arguments = nlohmann::json::parse(text, nullptr, false);
    if (arguments.is_discarded() || !arguments.is_object()) return 0;
    static Tools tools;
    std::string answer;
    try {
        answer = tools.call(data[0], arguments).dump();
    } catch (const std::runtime_error&) {
        return 0;  // an application lookup that failed, as the dispatcher reports it
    }
    if (answer.find(test::SimDesktop::secret) != std::string::npos &&
        text.find(test::SimDesktop::secret) == std::string::npos)
        std::abort();
    return 0;
}
