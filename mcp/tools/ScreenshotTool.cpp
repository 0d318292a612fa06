#include "mcp/tools/ScreenshotTool.h"

#include <algorithm>
#include <cmath>

#include "mcp/tools/ScreenCaptureRules.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::mcp {

ToolResult ScreenshotTool::takeScreenshot(const ToolArguments& arguments) {
    const auto captured = captureByRules(arguments, seams_.capture, seams_.screen);
    if (!captured.image) {
        if (captured.window)
            return toolErrorResult("Failed to capture window id " +
                                       std::to_string(captured.windowId) +
                                       ". It may be closed, minimized, or on another workspace.",
                                   "WINDOW_NOT_FOUND");
        return toolErrorResult(std::string("Failed to capture screenshot. ") + captureFailureCause,
                               "PERMISSION_MISSING");
    }
    const auto format = stringArgument("format", arguments).value_or("jpeg");
    const bool png = platform::lowercased(format) == "png";
    double quality = doubleArgument("quality", arguments).value_or(0.8);
    quality = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 0.8;
    const auto bytes = seams_.encoder.encode(
        *captured.image, png ? platform::ImageFormat::png : platform::ImageFormat::jpeg, quality);
    if (!bytes) return toolErrorResult("Failed to encode screenshot as " + format, "TOOL_FAILED");
    const std::string line = "Screenshot: " + std::to_string(captured.image->width) + "\u00d7" +
                             std::to_string(captured.image->height) + " px, " + format + ", " +
                             std::to_string(bytes->size() / 1024) + " KB";
    return {{"content",
             {{{"type", "text"}, {"text", line}},
              toolImageResult(base64Text(*bytes), png ? "image/png" : "image/jpeg")}}};
}

}  // namespace qivra::mcp
