#pragma once

#include <QColor>
#include <QRasterWindow>
#include <memory>
#include <vector>

#include "platform/qt/X11Compositing.h"
#include "platform/screen/LocationOverlay.h"

namespace qivra::platform {

// The overlay on X11: one frameless, stays-on-top window per display, black
// at 15 %, the cross cursor as the application's override cursor, and
// QCursor::pos() (global, top-left, y down) as the pointer. Without a
// compositing manager a translucent window would draw its black over black,
// so each window then draws a grab of its display beneath the veil. Main
// thread.
class QtLocationOverlay final : public LocationOverlay {
public:
    // What each window shows: black at 15 %, over what lies below it.
    static constexpr QColor veil{0, 0, 0, 38};

    // `composited` tells whether a compositing manager runs now.
    explicit QtLocationOverlay(std::function<bool()> composited = compositorRunning);
    ~QtLocationOverlay() override;

    void show(const std::vector<ScreenRect>& displays, std::function<void()> clicked) override;
    void hide() override;
    bool isVisible() const override;
    void pushCrossCursor() override;
    void popCursor() override;
    ScreenPoint pointer() const override;
    std::optional<RgbaImage> backdrop(const ScreenRect& area) const override;

private:
    std::function<bool()> composited_;
    std::vector<std::unique_ptr<QRasterWindow>> windows_;
};

}  // namespace qivra::platform
