#include "platform/time/Timer.h"

#include <utility>

namespace qivra::platform {

void Timer::startOneShot(Duration delay, Task fn) {
    cancel();
    fn_ = std::move(fn);
    repeating_ = false;
    schedule(delay);
}

void Timer::startRepeating(Duration interval, Task fn) {
    cancel();
    fn_ = std::move(fn);
    repeating_ = true;
    interval_ = interval;
    schedule(interval);
}

void Timer::cancel() {
    if (pending_ != 0) {
        queue_.cancel(pending_);
        pending_ = 0;
    }
}

void Timer::schedule(Duration delay) {
    pending_ = queue_.postAfter(delay, [this] { fire(); });
}

void Timer::fire() {
    pending_ = 0;
    // Reschedule before the callback so that the callback may cancel or
    // restart the timer. Keep a copy: the callback may replace fn_.
    if (repeating_) schedule(interval_);
    Task fn = fn_;
    fn();
}

}  // namespace qivra::platform
