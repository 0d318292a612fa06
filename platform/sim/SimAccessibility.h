#pragma once

#include <map>
#include <mutex>

#include "platform/accessibility/Accessibility.h"

namespace qivra::platform {

// Scriptable accessibility: a trust flag and one focused-window title per pid.
class SimAccessibility final : public Accessibility {
public:
    SeamStatus status() const override;
    std::optional<std::string> focusedWindowTitle(std::int32_t pid) override;

    // Test drivers. A nullopt title removes the focused window.
    void setTrusted(bool trusted);
    void setFocusedWindowTitle(std::int32_t pid, std::optional<std::string> title);

private:
    mutable std::mutex mutex_;
    bool trusted_ = true;
    std::map<std::int32_t, std::string> titles_;
};

}  // namespace qivra::platform
