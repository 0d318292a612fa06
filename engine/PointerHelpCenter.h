#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Published.h"
#include "platform/time/Clock.h"

namespace qivra {

// A control the pointer-help panel explains. Editor areas have identifiers
// starting "area.", controls of other applications "accessibility.".
struct PointerHelpTarget {
    std::string identifier;
    std::string title;
    std::string summary;
    std::vector<std::string> details;
    std::string coachPrompt;
    bool operator==(const PointerHelpTarget&) const = default;
};

struct PointerHelpFocus {
    enum class State { current, recent };
    PointerHelpTarget target;
    State state = State::current;
    bool operator==(const PointerHelpFocus&) const = default;
};

// What the pointer is over in the editor, and what it left a moment ago, so
// help stays up briefly after the pointer moves on. One per process, made by
// the program and handed to the editor and the coach; main thread only.
class PointerHelpCenter {
public:
    using Observer = std::function<void(const std::optional<PointerHelpTarget>&)>;
    using ObserverId = Signal<std::optional<PointerHelpTarget>>::SubscriptionId;

    const std::optional<PointerHelpTarget>& currentTarget() const { return currentTarget_; }
    const std::optional<PointerHelpTarget>& lastTarget() const { return lastTarget_; }
    std::optional<platform::TimePoint> lastTargetDate() const { return lastTargetDate_; }

    // Observers hear every assignment of the current target (an unchanged
    // `update` is not one).
    ObserverId observeCurrentTarget(Observer observer);
    void stopObserving(ObserverId id);

    void update(const std::optional<PointerHelpTarget>& target, platform::TimePoint now);
    // Leaving a control: only the current target's own identifier clears it;
    // no identifier clears whatever is current.
    void clear(const std::optional<std::string>& identifier, platform::TimePoint now);
    void remember(const PointerHelpTarget& target, platform::TimePoint now);
    std::optional<PointerHelpFocus> focus(double maxAge, platform::TimePoint now) const;

private:
    void setCurrent(std::optional<PointerHelpTarget> target);
    void storeLast(const PointerHelpTarget& target, platform::TimePoint now);

    std::optional<PointerHelpTarget> currentTarget_;
    std::optional<PointerHelpTarget> lastTarget_;
    std::optional<platform::TimePoint> lastTargetDate_;
    Signal<std::optional<PointerHelpTarget>> currentTargetChanged_;
};

}  // namespace qivra
