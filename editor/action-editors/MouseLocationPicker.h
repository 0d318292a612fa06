#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "editor/action-editors/MouseMovements.h"
#include "platform/screen/LocationOverlay.h"
#include "platform/time/MainQueue.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"

namespace qivra::editor {

// The frame of the window coordinate system 2 or 3 measures from, as the
// mouse command finds it when it runs; none: measure from the primary
// display.
using TargetWindowFrame = std::function<std::optional<plugins::AXFrame>(std::int64_t)>;

// Sets a movement's x and y from a click on the screen: the overlay covers
// every display, the next left click is measured in the command's
// coordinate system from the movement's corner (as the mouse command
// measures it), and the overlay closes by itself after 30 seconds. Main
// thread.
class MouseLocationPicker {
public:
    static constexpr double timeoutSeconds = 30;

    MouseLocationPicker(platform::LocationOverlay& overlay, const platform::Screen* screen,
                        platform::MainQueue& queue, TargetWindowFrame frames = {});

    // Shows the overlay for the movement at `index` of `movements`, which
    // live as long as this picker (a click after both are gone does nothing);
    // `applied` follows a written location.
    void pickLocation(MouseMovements& movements, std::size_t index,
                      std::function<void()> applied = {});
    // The clicked point for the movement at `index`: nothing when that
    // movement is gone.
    void applyPickedLocation(platform::ScreenPoint point, MouseMovements& movements,
                             std::size_t index);
    // The time-out: when the overlay is still up, hides it and pops the cursor.
    void closePickerWindow();

private:
    platform::LocationOverlay& overlay_;
    const platform::Screen* screen_;
    platform::MainQueue& queue_;
    TargetWindowFrame frames_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
