#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/screen/Screen.h"

namespace qivra::platform {

// A captured picture: `width` × `height` pixels, four bytes each (R, G, B,
// A), rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool operator==(const RgbaImage&) const = default;
};

// What is on the screen, as pixels; one pixel per point. Any thread.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // available: there is a display to capture; its message says why not.
    virtual SeamStatus status() const = 0;
    // The rectangle `area` of the desktop in global coordinates; the caller
    // has clipped it to the displays. nullopt when nothing can be captured.
    virtual std::optional<RgbaImage> captureArea(const ScreenRect& area) = 0;
    // The window `id` alone (outer frame, windows above it not showing);
    // nullopt when it is not shown (closed, unmapped, minimised).
    virtual std::optional<RgbaImage> captureWindow(std::uint64_t id) = 0;
};

enum class ImageFormat { png, jpeg };

// Encodes captured pictures. Any thread.
class ImageEncoder {
public:
    virtual ~ImageEncoder() = default;
    // The encoded bytes; `quality` (0…1) is for JPEG. nullopt when the
    // picture cannot be encoded.
    virtual std::optional<std::string> encode(const RgbaImage& image, ImageFormat format,
                                              double quality) const = 0;
};

}  // namespace qivra::platform
