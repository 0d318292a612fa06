#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/keyboard/EventTap.h"

namespace qivra::platform {

// A scriptable keyboard listener. Tests switch trust, secure input and tap
// failures, inject events as the system would deliver them, and read which
// events the handler swallowed. Main thread only.
class SimEventTap final : public EventTap {
public:
    explicit SimEventTap(std::int32_t ownPid = 4242) : ownPid_(ownPid) {}

    SeamStatus status() const override;
    bool isTrusted() const override { return trusted_; }
    bool isSecureInputEnabled() const override { return secureInput_; }
    std::int32_t ownProcessId() const override { return ownPid_; }
    bool isTapValid() const override { return installed_ && valid_; }
    bool isTapEnabled() const override { return installed_ && enabled_; }
    bool start(EventHandler onEvent, AnsweredHandler onAnswered,
               DisabledHandler onDisabled) override;
    void stop() override;
    void reenableTap() override;
    void setInterceptedKeys(std::vector<InterceptedKey> keys) override {
        interceptedKeys_ = std::move(keys);
    }

    // What became of one injected event.
    struct Delivery {
        KeyEvent event;
        bool seen = false;       // the tap's handler was called
        bool swallowed = false;  // no application received it
    };

    // Drivers.
    void setTrusted(bool trusted) { trusted_ = trusted; }
    void setSecureInput(bool on) { secureInput_ = on; }
    // While set, installing a tap fails.
    void setTapCreationFails(bool fails) { creationFails_ = fails; }
    // The system disables the tap and sends its notice.
    void disableTap();
    // The tap's connection breaks: it stays installed but is no longer valid.
    void invalidateTap();
    // Delivers `event` the way the system does: through an enabled tap, when
    // we are trusted and secure input is off; otherwise it just passes.
    Delivery inject(const KeyEvent& event);
    const std::vector<Delivery>& deliveries() const { return deliveries_; }
    // The strokes last given to setInterceptedKeys.
    const std::vector<InterceptedKey>& interceptedKeys() const { return interceptedKeys_; }
    // How many taps were installed so far.
    int tapsCreated() const { return tapsCreated_; }

private:
    const std::int32_t ownPid_;
    bool trusted_ = true;
    bool secureInput_ = false;
    bool creationFails_ = false;
    bool installed_ = false;
    bool valid_ = false;
    bool enabled_ = false;
    int tapsCreated_ = 0;
    EventHandler onEvent_;
    AnsweredHandler onAnswered_;
    DisabledHandler onDisabled_;
    std::vector<Delivery> deliveries_;
    std::vector<InterceptedKey> interceptedKeys_;
};

}  // namespace qivra::platform
