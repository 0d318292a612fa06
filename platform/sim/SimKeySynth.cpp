#include "platform/sim/SimKeySynth.h"

namespace qivra::platform {

SeamStatus SimKeySynth::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void SimKeySynth::setStatus(SeamStatus status) {
    std::lock_guard lock(mutex_);
    status_ = std::move(status);
}

bool SimKeySynth::canCreateSource(KeySourceState) {
    std::lock_guard lock(mutex_);
    return !sourceFails_;
}

PostResult SimKeySynth::post(const SynthesizedKeyEvent& event) {
    std::function<void(const SynthesizedKeyEvent&)> receiver;
    {
        std::lock_guard lock(mutex_);
        if (eventFails_ && eventFails_(event)) return PostResult::failed(failure_);
        posted_.push_back({event, clock_.now()});
        receiver = receiver_;
    }
    if (receiver) receiver(event);
    return PostResult::posted();
}

void SimKeySynth::whenPosted(std::function<void(const SynthesizedKeyEvent&)> receiver) {
    std::lock_guard lock(mutex_);
    receiver_ = std::move(receiver);
}

void SimKeySynth::setSourceCreationFails(bool fails) {
    std::lock_guard lock(mutex_);
    sourceFails_ = fails;
}

void SimKeySynth::failEventsWhen(std::function<bool(const SynthesizedKeyEvent&)> fails,
                                 std::string reason) {
    std::lock_guard lock(mutex_);
    eventFails_ = std::move(fails);
    failure_ = std::move(reason);
}

std::vector<SimKeySynth::Posted> SimKeySynth::posted() const {
    std::lock_guard lock(mutex_);
    return posted_;
}

std::vector<SynthesizedKeyEvent> SimKeySynth::events() const {
    std::lock_guard lock(mutex_);
    std::vector<SynthesizedKeyEvent> events;
    for (const auto& item : posted_)
        events.push_back(item.event);
    return events;
}

void SimKeySynth::clear() {
    std::lock_guard lock(mutex_);
    posted_.clear();
}

}  // namespace qivra::platform
