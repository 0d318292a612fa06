#pragma once

#include <array>
#include <map>
#include <mutex>
#include <utility>

#include "platform/screen/ScreenCapture.h"
#include "platform/sim/SimWindowServer.h"

namespace qivra::platform {

// A framebuffer painted from a simulated window list: a dark desktop, then
// every shown window with an alpha above 0.01 filled with its colour, back
// to front, then the pixels a test set. A window capture paints the window
// alone (with the set pixels inside its frame).
class SimScreenCapture final : public ScreenCapture {
public:
    static constexpr std::array<std::uint8_t, 4> desktopColour{32, 32, 32, 255};

    explicit SimScreenCapture(const SimWindowServer& windows) : windows_(windows) {}

    SeamStatus status() const override;
    std::optional<RgbaImage> captureArea(const ScreenRect& area) override;
    std::optional<RgbaImage> captureWindow(std::uint64_t id) override;

    // Test drivers: one pixel of the desktop in global coordinates; whether
    // there is a display to capture.
    void setPixel(int x, int y, std::array<std::uint8_t, 4> rgba);
    void setAvailable(bool available);

private:
    RgbaImage paint(const ScreenRect& area, const std::vector<SimWindow>& windows) const;

    const SimWindowServer& windows_;
    mutable std::mutex mutex_;
    std::map<std::pair<int, int>, std::array<std::uint8_t, 4>> pixels_;
    bool available_ = true;
};

}  // namespace qivra::platform
