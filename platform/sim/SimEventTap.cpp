#include "platform/sim/SimEventTap.h"

#include <algorithm>
#include <utility>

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
    // A new reader looks first, finding nothing.
    idleWait_ = observationBatchInterval;
    nextLook_ = clock_.now();
    handOnHeldBack();
    onEvent_ = std::move(onEvent);
    onAnswered_ = std::move(onAnswered);
    onDisabled_ = std::move(onDisabled);
    return true;
}

void SimEventTap::stop() {
    // Events not yet read go with the tap.
    batch_.cancel();
    for (std::size_t held : std::exchange(heldBack_, {}))
        deliveries_[held].heldBack = false;
    interceptedDown_.clear();
    installed_ = valid_ = enabled_ = false;
    onEvent_ = nullptr;
    onAnswered_ = nullptr;
    onDisabled_ = nullptr;
}

void SimEventTap::reenableTap() {
    if (isTapValid()) enabled_ = true;
}

void SimEventTap::setPromptObservation(bool prompt) {
    // A switch wakes the reader, which looks for keys as it takes up the
    // new rule.
    if (std::exchange(prompt_, prompt) != prompt && installed_) handOnHeldBack();
}

void SimEventTap::setTrusted(bool trusted) {
    if (std::exchange(trusted_, trusted) != trusted) notifyChange();
}

void SimEventTap::setSecureInput(bool on) {
    if (std::exchange(secureInput_, on) != on) notifyChange();
}

void SimEventTap::disableTap() {
    enabled_ = false;
    notifyChange();
}

void SimEventTap::invalidateTap() {
    valid_ = false;
    enabled_ = false;
    notifyChange();
}

void SimEventTap::notifyChange() {
    if (installed_ && onDisabled_) onDisabled_();
}

bool SimEventTap::listening() const {
    return isTapEnabled() && trusted_ && !secureInput_ && onEvent_;
}

bool SimEventTap::isIntercepted(const KeyEvent& event) {
    const std::uint64_t before = std::exchange(lastFlags_, event.flags);
    const auto claimed = [&](std::uint64_t flags) {
        return std::ranges::any_of(interceptedKeys_, [&](const InterceptedKey& key) {
            return key.matches(event.keyCode, flags);
        });
    };
    switch (event.type) {
        case KeyEvent::Type::keyDown:
            if (!claimed(event.flags)) return false;
            interceptedDown_.insert(event.keyCode);
            return true;
        case KeyEvent::Type::keyUp:
            return interceptedDown_.erase(event.keyCode) > 0;
        case KeyEvent::Type::flagsChanged:
            // A modifier key's own change: its release when its press was
            // intercepted, else a press with the flags held before it.
            if (interceptedDown_.erase(event.keyCode) > 0) return true;
            if (!claimed(before)) return false;
            interceptedDown_.insert(event.keyCode);
            return true;
    }
    return false;
}

bool SimEventTap::catchUpWithLooks() {
    const TimePoint now = clock_.now();
    while (nextLook_ < now && idleWait_ < observationBatchIntervalCap) {
        nextLook_ += idleWait_;
        idleWait_ = std::min<Duration>(2 * idleWait_, observationBatchIntervalCap);
    }
    // The look that would have waited the cap has passed: the reader sleeps
    // until a key comes.
    return nextLook_ <= now && idleWait_ >= observationBatchIntervalCap;
}

void SimEventTap::handOnHeldBack(bool found) {
    batch_.cancel();
    // This look replaces one due now; those before it found nothing.
    catchUpWithLooks();
    const Duration wait =
        found || !heldBack_.empty() ? Duration(observationBatchInterval) : idleWait_;
    idleWait_ = std::min<Duration>(2 * wait, observationBatchIntervalCap);
    // A reader that would wait the cap sleeps from now until a key comes.
    nextLook_ = clock_.now() + (wait < observationBatchIntervalCap ? wait : Duration::zero());
    for (std::size_t held : std::exchange(heldBack_, {})) {
        deliveries_[held].heldBack = false;
        if (!listening()) continue;
        deliveries_[held].seen = true;
        // The key reached the applications while it waited: the answer
        // swallows nothing.
        onEvent_(KeyEvent(deliveries_[held].event));
        if (onAnswered_) onAnswered_();
    }
}

SimEventTap::Delivery SimEventTap::inject(const KeyEvent& event) {
    deliveries_.push_back({event});
    const std::size_t index = deliveries_.size() - 1;
    if (!listening()) return deliveries_[index];
    const bool intercepted = isIntercepted(event);
    // While an intercepted key is held, the reader waits for every key, as
    // that key's release may end a hold or fire a tap.
    if (!prompt_ && !intercepted && interceptedDown_.empty()) {
        deliveries_[index].heldBack = true;
        heldBack_.push_back(index);
        if (!batch_.isActive()) {
            // A reader asleep after a quiet spell wakes for the key.
            if (catchUpWithLooks()) {
                handOnHeldBack(true);
                return deliveries_[index];
            }
            batch_.startOneShot(nextLook_ - clock_.now(), [this] { handOnHeldBack(); });
        }
        return deliveries_[index];
    }
    // The key wakes the reader, which hands on whatever came before it
    // first.
    handOnHeldBack(true);
    if (!listening()) return deliveries_[index];
    deliveries_[index].seen = true;
    const bool swallowed = onEvent_(event);
    deliveries_[index].swallowed = swallowed;
    if (onAnswered_) onAnswered_();
    return deliveries_[index];
}

}  // namespace qivra::platform
