#pragma once

#include <memory>
#include <mutex>

#include "platform/Environment.h"
#include "platform/screen/ScreenCapture.h"

namespace qivra::platform {

class X11Connection;

// Pictures of an X11 desktop. An area is read from the root window (through
// shared memory when the server offers it, else over the socket), in root
// coordinates, the coordinates of the Screen seam and the window list. A
// window is read from its window-manager frame redirected through the
// Composite extension, so windows above it do not show; an unmapped or
// minimised window gives nothing.
class X11ScreenCapture final : public ScreenCapture {
public:
    explicit X11ScreenCapture(Environment environment);
    ~X11ScreenCapture() override;

    SeamStatus status() const override;
    std::optional<RgbaImage> captureArea(const ScreenRect& area) override;
    std::optional<RgbaImage> captureWindow(std::uint64_t id) override;

private:
    bool connected() const;  // with mutex_ held

    const Environment environment_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<X11Connection> connection_;
    mutable bool composite_ = false;  // the server offers Composite
};

}  // namespace qivra::platform
