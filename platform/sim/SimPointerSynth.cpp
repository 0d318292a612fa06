#include "platform/sim/SimPointerSynth.h"

namespace qivra::platform {

bool SimPointerSynth::post(const PointerEvent& event) {
    std::function<void(const PointerEvent&)> receiver;
    {
        std::lock_guard lock(mutex_);
        if (eventFails_ && eventFails_(event)) return false;
        posted_.push_back({event, clock_.now()});
        receiver = receiver_;
    }
    if (receiver) receiver(event);
    return true;
}

void SimPointerSynth::failEventsWhen(std::function<bool(const PointerEvent&)> fails) {
    std::lock_guard lock(mutex_);
    eventFails_ = std::move(fails);
}

void SimPointerSynth::whenPosted(std::function<void(const PointerEvent&)> receiver) {
    std::lock_guard lock(mutex_);
    receiver_ = std::move(receiver);
}

std::vector<SimPointerSynth::Posted> SimPointerSynth::posted() const {
    std::lock_guard lock(mutex_);
    return posted_;
}

std::vector<PointerEvent> SimPointerSynth::events() const {
    std::lock_guard lock(mutex_);
    std::vector<PointerEvent> events;
    for (const auto& item : posted_)
        events.push_back(item.event);
    return events;
}

}  // namespace qivra::platform
