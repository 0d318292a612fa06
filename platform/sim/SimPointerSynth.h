#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pointer/PointerSynth.h"
#include "platform/time/Clock.h"

namespace qivra::platform {

// Records synthesized pointer events, with the time each was posted,
// instead of moving the pointer; the pointer stands where the last move,
// drag or button event put it (the origin at first, or where a test placed
// it). Tests can make events fail and can have a simulated desktop answer
// them.
class SimPointerSynth final : public PointerSynth {
public:
    explicit SimPointerSynth(const Clock& clock) : clock_(clock) {}

    struct Posted {
        PointerEvent event;
        TimePoint at;
    };

    SeamStatus status() const override { return {true, true, {}}; }
    PostResult post(const PointerEvent& event) override;
    std::optional<ScreenPoint> location() const override;

    // Drivers.
    // Puts the pointer at `point` without an event; nullopt: where it is
    // cannot be told.
    void placePointer(std::optional<ScreenPoint> point);
    // Events for which this answers true cannot be made, for `reason`.
    void failEventsWhen(std::function<bool(const PointerEvent&)> fails,
                        std::string reason = "The simulated desktop refused the event.");
    // Called with every posted event, on the posting thread, after it is
    // recorded (SimAccessibility::clickAt for a left button going up, say).
    void whenPosted(std::function<void(const PointerEvent&)> receiver);
    std::vector<Posted> posted() const;
    std::vector<PointerEvent> events() const;

private:
    const Clock& clock_;
    mutable std::mutex mutex_;
    std::function<bool(const PointerEvent&)> eventFails_;
    std::string failure_;
    std::function<void(const PointerEvent&)> receiver_;
    std::vector<Posted> posted_;
    std::optional<ScreenPoint> location_ = ScreenPoint{};
};

}  // namespace qivra::platform
