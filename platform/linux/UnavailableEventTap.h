#pragma once

#include "platform/keyboard/EventTap.h"

namespace qivra::platform {

// The keyboard listener on a desktop where none can be installed yet: it
// reports itself unavailable and untrusted, so hotkey monitoring says it
// cannot listen instead of pretending to.
class UnavailableEventTap final : public EventTap {
public:
    SeamStatus status() const override;
    bool isTrusted() const override { return false; }
    bool isSecureInputEnabled() const override { return false; }
    std::int32_t ownProcessId() const override;
    bool isTapValid() const override { return false; }
    bool isTapEnabled() const override { return false; }
    bool start(EventHandler, DisabledHandler) override { return false; }
    void stop() override {}
    void reenableTap() override {}
    void setInterceptedKeys(std::vector<InterceptedKey>) override {}
};

}  // namespace qivra::platform
