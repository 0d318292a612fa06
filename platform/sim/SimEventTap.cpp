#include "platform/sim/SimEventTap.h"

namespace qivra::platform {

SeamStatus SimEventTap::status() const {
    if (!trusted_) return {true, false, "Keyboard monitoring is not allowed."};
    return {true, true, {}};
}

bool SimEventTap::start(EventHandler onEvent, AnsweredHandler onAnswered,
                        DisabledHandler onDisabled) {
    stop();
    // Like the system, an untrusted process gets no tap.
    if (creationFails_ || !trusted_) return false;
    installed_ = valid_ = enabled_ = true;
    ++tapsCreated_;
    onEvent_ = std::move(onEvent);
    onAnswered_ = std::move(onAnswered);
    onDisabled_ = std::move(onDisabled);
    return true;
}

void SimEventTap::stop() {
    installed_ = valid_ = enabled_ = false;
    onEvent_ = nullptr;
    onAnswered_ = nullptr;
    onDisabled_ = nullptr;
}

void SimEventTap::reenableTap() {
    if (isTapValid()) enabled_ = true;
}

void SimEventTap::disableTap() {
    if (!installed_) return;
    enabled_ = false;
    if (onDisabled_) onDisabled_();
}

void SimEventTap::invalidateTap() {
    valid_ = false;
    enabled_ = false;
}

SimEventTap::Delivery SimEventTap::inject(const KeyEvent& event) {
    Delivery delivery{event};
    if (isTapEnabled() && trusted_ && !secureInput_ && onEvent_) {
        delivery.seen = true;
        delivery.swallowed = onEvent_(event);
        if (onAnswered_) onAnswered_();
    }
    deliveries_.push_back(delivery);
    return delivery;
}

}  // namespace qivra::platform
