#pragma once

#include "mcp/ToolResults.h"
#include "platform/screen/Screen.h"
#include "platform/screen/ScreenCapture.h"

namespace qivra::mcp {

// What the screenshot tools capture and encode with.
struct CaptureSeams {
    platform::ScreenCapture& capture;
    const platform::Screen& screen;
    const platform::ImageEncoder& encoder;
};

// screenshot: one window, a rectangle or the whole desktop as PNG or JPEG,
// after a line that describes it. Stateless; any thread.
class ScreenshotTool {
public:
    using Setup = CaptureSeams;
    explicit ScreenshotTool(Setup setup) : seams_(setup) {}

    ToolResult takeScreenshot(const ToolArguments& arguments);

private:
    Setup seams_;
};

// Why a capture of the screen failed, in Linux's words.
inline constexpr const char* captureFailureCause =
    "Ensure an X11 display is reachable: DISPLAY must name it (a Wayland session needs "
    "XWayland).";

}  // namespace qivra::mcp
