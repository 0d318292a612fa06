#include "editor/action-editors/MouseLocationPicker.h"

#include "plugins/apps-windows-ui/mouse/MousePlugin.h"

namespace qivra::editor {

MouseLocationPicker::MouseLocationPicker(platform::LocationOverlay& overlay,
                                         const platform::Screen* screen, platform::MainQueue& queue,
                                         TargetWindowFrame frames)
    : overlay_(overlay), screen_(screen), queue_(queue), frames_(std::move(frames)) {}

void MouseLocationPicker::pickLocation(MouseMovements& movements, std::size_t index,
                                       std::function<void()> applied) {
    std::vector<platform::ScreenRect> displays;
    if (screen_)
        for (const auto& display : screen_->screens())
            displays.push_back(display.frame);
    auto& overlay = overlay_;
    overlay_.show(displays, [this, &overlay, &movements, index, applied = std::move(applied),
                             alive = std::weak_ptr<bool>(alive_)] {
        overlay.popCursor();
        if (!alive.expired()) {
            applyPickedLocation(overlay.pointer(), movements, index);
            if (applied) applied();
        }
        overlay.hide();
    });
    overlay_.pushCrossCursor();
    queue_.postAfter(platform::seconds(timeoutSeconds),
                     [this, alive = std::weak_ptr<bool>(alive_)] {
                         if (!alive.expired()) closePickerWindow();
                     });
}

void MouseLocationPicker::applyPickedLocation(platform::ScreenPoint point,
                                              MouseMovements& movements, std::size_t index) {
    if (index >= movements.movements().size()) return;
    auto movement = movements.movements()[index];
    const auto system = plugins::MousePlugin::resolvedCoordSystem(movements.data());
    std::optional<plugins::AXFrame> window;
    if ((system == 2 || system == 3) && frames_) window = frames_(system);
    const auto offsets =
        plugins::MousePlugin::pickedLocation(point, system, movement.origin, window, screen_);
    movement.x = offsets.x;
    movement.y = offsets.y;
    movements.replaceMovement(index, movement);
}

void MouseLocationPicker::closePickerWindow() {
    if (!overlay_.isVisible()) return;
    overlay_.hide();
    overlay_.popCursor();
}

}  // namespace qivra::editor
