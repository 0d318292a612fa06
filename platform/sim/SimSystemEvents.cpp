#include "platform/sim/SimSystemEvents.h"

namespace qivra::platform {

SeamStatus SimSystemEvents::status() const {
    if (available_) return {true, true, {}};
    return {false, false, "The simulated system announces nothing."};
}

void SimSystemEvents::start(std::function<void(SystemNotice)> handler) {
    if (available_) handler_ = std::move(handler);
}

void SimSystemEvents::releaseDelay() {
    if (!delaying_) return;
    delaying_ = false;
    ++releases_;
}

void SimSystemEvents::announce(SystemNotice notice) {
    if (!handler_) return;
    if (notice == SystemNotice::willSleep || notice == SystemNotice::willPowerOff) delaying_ = true;
    handler_(notice);
}

}  // namespace qivra::platform
