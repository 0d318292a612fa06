#pragma once

#include <optional>

#include "mcp/ToolResults.h"
#include "platform/screen/Screen.h"
#include "platform/screen/ScreenCapture.h"

namespace qivra::mcp {

// What the screenshot and compare tools capture: the window "window_id"
// (an integer within 0…4294967295), else the rectangle "region" (x, y,
// width, height; defaults 0, 0, 100, 100), else every display. A region is
// clipped to the displays; one that is not finite, not positive in size or
// off every display captures nothing. A window picture narrower than 2
// pixels counts as none.
struct CaptureOutcome {
    std::optional<platform::RgbaImage> image;
    bool window = false;
    std::int64_t windowId = 0;
};

CaptureOutcome captureByRules(const ToolArguments& arguments, platform::ScreenCapture& capture,
                              const platform::Screen& screen);

// The part of `area` on the displays, in whole pixels; nothing when `area`
// is not finite, has no positive size or lies off every display.
std::optional<platform::ScreenRect> clippedToDisplays(const platform::ScreenRect& area,
                                                      const platform::Screen& screen);

// Base64 of encoded bytes, without line breaks.
std::string base64Text(const std::string& bytes);

}  // namespace qivra::mcp
