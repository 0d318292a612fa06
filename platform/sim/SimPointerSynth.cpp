#include "platform/sim/SimPointerSynth.h"

namespace qivra::platform {

PostResult SimPointerSynth::post(const PointerEvent& event) {
    std::function<void(const PointerEvent&)> receiver;
    {
        std::lock_guard lock(mutex_);
        if (eventFails_ && eventFails_(event)) return PostResult::failed(failure_);
        posted_.push_back({event, clock_.now()});
        if (event.kind != PointerEvent::Kind::scroll) location_ = event.at;
        receiver = receiver_;
    }
    if (receiver) receiver(event);
    return PostResult::posted();
}

std::optional<ScreenPoint> SimPointerSynth::location() const {
    std::lock_guard lock(mutex_);
    return location_;
}

void SimPointerSynth::placePointer(std::optional<ScreenPoint> point) {
    std::lock_guard lock(mutex_);
    location_ = point;
}

void SimPointerSynth::failEventsWhen(std::function<bool(const PointerEvent&)> fails,
                                     std::string reason) {
    std::lock_guard lock(mutex_);
    eventFails_ = std::move(fails);
    failure_ = std::move(reason);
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
