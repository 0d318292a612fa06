#pragma once

#include <functional>
#include <vector>

#include "platform/system/SystemEvents.h"

namespace qivra::platform {

// Notices a test announces. Sleep and power-off notices take a delay that
// the listener releases; the test reads how often it was held and released.
class SimSystemEvents final : public SystemEvents {
public:
    explicit SimSystemEvents(bool available = true) : available_(available) {}

    SeamStatus status() const override;
    void start(std::function<void(SystemNotice)> handler) override;
    void stop() override { handler_ = nullptr; }
    void releaseDelay() override;

    // Test drivers: delivers `notice` now when started (else drops it).
    void announce(SystemNotice notice);
    bool isStarted() const { return static_cast<bool>(handler_); }
    // Whether a sleep or power-off is being held back now.
    bool isDelaying() const { return delaying_; }
    int releases() const { return releases_; }

private:
    bool available_;
    std::function<void(SystemNotice)> handler_;
    bool delaying_ = false;
    int releases_ = 0;
};

}  // namespace qivra::platform
