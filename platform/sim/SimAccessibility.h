#pragma once

#include <map>
#include <mutex>

#include "platform/accessibility/Accessibility.h"

namespace qivra::platform {

// Scriptable accessibility: a trust flag and one focused-window title per
// pid. Counts the trust queries and the permission requests it gets.
class SimAccessibility final : public Accessibility {
public:
    SeamStatus status() const override;
    // Records the request; the trust flag stays as the test set it.
    SeamStatus requestPermission() override;
    std::optional<std::string> focusedWindowTitle(std::int32_t pid) override;

    // Test drivers. A nullopt title removes the focused window.
    void setTrusted(bool trusted);
    void setFocusedWindowTitle(std::int32_t pid, std::optional<std::string> title);
    int trustQueries() const;
    int permissionRequests() const;

private:
    mutable std::mutex mutex_;
    bool trusted_ = true;
    mutable int trustQueries_ = 0;
    int permissionRequests_ = 0;
    std::map<std::int32_t, std::string> titles_;
};

}  // namespace qivra::platform
