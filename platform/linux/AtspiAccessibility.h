#pragma once

#include <mutex>

#include "platform/accessibility/Accessibility.h"

namespace qivra::platform {

// Accessibility over AT-SPI, the desktop's accessibility bus. Linux has no
// per-application trust: the interface is usable whenever the bus answers,
// and there is no permission dialog to show.
// The focused window of an application is its window in the "active" state.
class AtspiAccessibility final : public Accessibility {
public:
    AtspiAccessibility();

    SeamStatus status() const override;
    // The status as it is; when the bus is missing, what the user must do.
    SeamStatus requestPermission() override;
    std::optional<std::string> focusedWindowTitle(std::int32_t pid) override;

private:
    mutable std::mutex mutex_;  // libatspi is not safe for concurrent use
    bool initialised_ = false;
};

}  // namespace qivra::platform
