#include "platform/sim/SimScreenCapture.h"

#include <algorithm>
#include <cmath>

namespace qivra::platform {

namespace {

void fill(RgbaImage& image, int x0, int y0, int x1, int y1, std::array<std::uint8_t, 4> colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width);
    y1 = std::min(y1, image.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            std::copy(
                colour.begin(), colour.end(),
                image.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + x) * 4);
}

}  // namespace

SeamStatus SimScreenCapture::status() const {
    std::lock_guard lock(mutex_);
    if (available_) return {true, true, {}};
    return {false, false, "No X11 display is open (DISPLAY is unset or unreachable)."};
}

RgbaImage SimScreenCapture::paint(const ScreenRect& area,
                                  const std::vector<SimWindow>& windows) const {
    RgbaImage image;
    image.width = static_cast<int>(std::lround(area.width));
    image.height = static_cast<int>(std::lround(area.height));
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const int left = static_cast<int>(std::lround(area.x));
    const int top = static_cast<int>(std::lround(area.y));
    fill(image, 0, 0, image.width, image.height, desktopColour);
    for (auto sim = windows.rbegin(); sim != windows.rend(); ++sim) {
        const auto& frame = sim->window.frame;
        if (sim->window.alpha && *sim->window.alpha <= 0.01) continue;
        const int x = static_cast<int>(std::lround(frame.x)) - left;
        const int y = static_cast<int>(std::lround(frame.y)) - top;
        fill(image, x, y, x + static_cast<int>(std::lround(frame.width)),
             y + static_cast<int>(std::lround(frame.height)), sim->colour);
    }
    for (const auto& [at, colour] : pixels_)
        fill(image, at.first - left, at.second - top, at.first - left + 1, at.second - top + 1,
             colour);
    return image;
}

std::optional<RgbaImage> SimScreenCapture::captureArea(const ScreenRect& area) {
    std::vector<SimWindow> shown;
    for (auto& sim : windows_.all())
        if (sim.onScreen) shown.push_back(std::move(sim));
    std::lock_guard lock(mutex_);
    // Bounded like a real display: at most 16384 points a side.
    if (!available_ || !(area.width >= 1) || !(area.height >= 1) || !(area.width <= 16384) ||
        !(area.height <= 16384))
        return std::nullopt;
    return paint(area, shown);
}

std::optional<RgbaImage> SimScreenCapture::captureWindow(std::uint64_t id) {
    std::vector<SimWindow> alone;
    for (auto& sim : windows_.all())
        if (sim.window.id == id && sim.onScreen) alone.push_back(std::move(sim));
    std::lock_guard lock(mutex_);
    if (!available_ || alone.empty()) return std::nullopt;
    auto image = paint(alone.front().window.frame, alone);
    if (image.width < 1 || image.height < 1) return std::nullopt;
    return image;
}

void SimScreenCapture::setPixel(int x, int y, std::array<std::uint8_t, 4> rgba) {
    std::lock_guard lock(mutex_);
    pixels_[{x, y}] = rgba;
}

void SimScreenCapture::setAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

}  // namespace qivra::platform
