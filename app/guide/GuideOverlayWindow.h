#pragma once

#include "app/guide/GuideOverlayLayout.h"

namespace qivra::app {

// The overlay's one window: transparent, click-through, above every other
// window on every workspace, laid over the whole canvas. Made on the first
// show and kept. Main thread only.
class GuideOverlayWindow {
public:
    virtual ~GuideOverlayWindow() = default;
    // Sets the window's frame to the scene's canvas, draws the scene and
    // brings the window up.
    virtual void present(const GuideOverlayScene& scene) = 0;
    // Takes the window down; it stays for the next `present`.
    virtual void orderOut() = 0;
};

}  // namespace qivra::app
