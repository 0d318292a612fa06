#include "engine/PointerHelpCenter.h"

#include <chrono>

namespace qivra {

PointerHelpCenter::ObserverId PointerHelpCenter::observeCurrentTarget(Observer observer) {
    return currentTargetChanged_.subscribe(std::move(observer));
}

void PointerHelpCenter::stopObserving(ObserverId id) {
    currentTargetChanged_.unsubscribe(id);
}

void PointerHelpCenter::update(const std::optional<PointerHelpTarget>& target,
                               platform::TimePoint now) {
    if (!target) return clear(std::nullopt, now);
    if (target == currentTarget_) return;
    storeLast(*target, now);
    setCurrent(target);
}

void PointerHelpCenter::clear(const std::optional<std::string>& identifier,
                              platform::TimePoint now) {
    if (identifier && (!currentTarget_ || currentTarget_->identifier != *identifier)) return;
    if (currentTarget_) storeLast(*currentTarget_, now);
    setCurrent(std::nullopt);
}

void PointerHelpCenter::remember(const PointerHelpTarget& target, platform::TimePoint now) {
    storeLast(target, now);
    setCurrent(std::nullopt);
}

std::optional<PointerHelpFocus> PointerHelpCenter::focus(double maxAge,
                                                         platform::TimePoint now) const {
    if (currentTarget_) return PointerHelpFocus{*currentTarget_, PointerHelpFocus::State::current};
    if (lastTarget_ && lastTargetDate_ &&
        std::chrono::duration<double>(now - *lastTargetDate_).count() <= maxAge)
        return PointerHelpFocus{*lastTarget_, PointerHelpFocus::State::recent};
    return std::nullopt;
}

void PointerHelpCenter::setCurrent(std::optional<PointerHelpTarget> target) {
    currentTarget_ = std::move(target);
    currentTargetChanged_.send(currentTarget_);
}

void PointerHelpCenter::storeLast(const PointerHelpTarget& target, platform::TimePoint now) {
    lastTarget_ = target;
    lastTargetDate_ = now;
}

}  // namespace qivra
