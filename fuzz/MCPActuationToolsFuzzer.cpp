// Arbitrary JSON as the arguments of the keyboard, clipboard, mouse and
// application tools over simulated seams: every shape must end in a tool
// result in bounded time, never a crash. The simulated applications have
// pids no kernel hands out, so no signal can reach a real process.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mcp/MCPJsonRpc.h"
#include "mcp/tools/AppLifecycleTool.h"
#include "mcp/tools/ClipboardTool.h"
#include "mcp/tools/KeyboardTool.h"
#include "mcp/tools/MouseTool.h"
#include "platform/sim/SimApplicationLauncher.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"

using namespace qivra;

namespace {

// Above the kernel's highest possible pid (2^22).
constexpr std::int32_t firstUnusedPid = 5'000'000;

struct NoSleep final : platform::Sleeper {
    bool sleepFor(platform::Duration, std::stop_token) override { return true; }
};

struct Inline final : platform::BackgroundQueue {
    void async(platform::Task task) override { task(); }
};

struct Rig {
    Rig() {
        workspace.install({"org.example.Alpha", "Alpha", "/apps/org.example.Alpha.desktop"});
        workspace.launch(
            {"org.example.Beta", "Beta", "/apps/org.example.Beta.desktop", firstUnusedPid});
    }

    platform::VirtualTimeLoop loop;  // the clipboard's calls run inline on its thread
    platform::SimKeySynth keys{loop};
    platform::SimPointerSynth pointer{loop};
    platform::SimClipboard clipboard{loop};
    platform::SimWorkspace workspace;
    NoSleep sleeper;
    Inline background;
    platform::SimApplicationLauncher launcher{workspace};  // pids above any real one
    mcp::KeyboardTool keyboard{{keys, &clipboard, sleeper}};
    mcp::ClipboardTool clipboardTool{clipboard};
    mcp::MouseTool mouse{
        {pointer, sleeper, [](std::int64_t id) {
             return id == 7 ? std::optional(platform::ScreenRect{100, 50, 10, 10}) : std::nullopt;
         }}};
    mcp::AppLifecycleTool apps{{workspace, launcher, sleeper, background, "/home/fuzz"}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static Rig rig;
    const auto arguments = mcp::parseMessage({reinterpret_cast<const char*>(data) + 1, size - 1});
    if (!arguments) return 0;
    mcp::ToolResult result;
    switch (data[0] % 13) {
        case 0:
            result = rig.keyboard.typeText(*arguments);
            break;
        case 1:
            result = rig.keyboard.pressKey(*arguments);
            break;
        case 2:
            result = rig.clipboardTool.getClipboard(*arguments);
            break;
        case 3:
            result = rig.clipboardTool.setClipboard(*arguments);
            break;
        case 4:
            result = rig.mouse.click(*arguments);
            break;
        case 5:
            result = rig.mouse.mouseMove(*arguments);
            break;
        case 6:
            result = rig.mouse.mouseDrag(*arguments);
            break;
        case 7:
            result = rig.mouse.mouseScroll(*arguments);
            break;
        case 8:
            result = rig.apps.launchApp(*arguments);
            break;
        case 9:
            result = rig.apps.killApp(*arguments);
            break;
        default:
            result = rig.apps.listAppInstances(*arguments);
            break;
    }
    if (!result.is_object() || !result.contains("content")) std::abort();
    return 0;
}
