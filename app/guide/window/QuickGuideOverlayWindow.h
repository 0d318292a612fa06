#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QRegion>

#include "app/guide/GuideOverlayWindow.h"
#include "app/guide/window/GuideOverlayModel.h"
#include "platform/qt/X11Compositing.h"
#include "platform/quick/OnDemandQmlEngine.h"

class QQuickWindow;
class QQmlEngine;

namespace qivra::app {

// The overlay's window on X11: GuideOverlay.qml in a frameless tool window
// above the others, on every workspace, out of the task bar and pager,
// transparent for input. With a compositing manager it is translucent;
// without one a transparent window would show black over every screen, so
// the window is shaped to what it draws. Which of the two is decided at
// each `present`, so it follows a compositor started or ended. Main thread.
class QuickGuideOverlayWindow final : public GuideOverlayWindow {
public:
    // `composited` tells whether a compositing manager runs now.
    explicit QuickGuideOverlayWindow(
        platform::QmlEngineSource engine,
        std::function<bool()> composited = platform::compositorRunning);
    ~QuickGuideOverlayWindow() override;

    void present(const GuideOverlayScene& scene) override;
    void orderOut() override;

    // For tests and screenshots: the window, once made.
    QQuickWindow* window() const { return window_.data(); }
    // The shape of what `scene` draws, with the panel and card at the
    // sizes the window laid out.
    QRegion drawnShape() const;

private:
    bool make();
    void markForWindowManager();
    void updateShape();

    platform::QmlEngineSource source_;
    std::function<bool()> composited_;
    std::shared_ptr<QQmlEngine> engine_;
    GuideOverlayModel model_;
    QPointer<QQuickWindow> window_;
};

}  // namespace qivra::app
