#include "engine/DateScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/NextFireDate.h"

namespace qivra {

DateScheduler::DateScheduler(const platform::Clock& clock, platform::MainQueue& queue,
                             platform::AlertPresenter& alerts, platform::DateSettings where)
    : clock_(clock),
      queue_(queue),
      alerts_(alerts),
      where_(std::move(where)),
      self_(std::make_shared<DateScheduler*>(this)) {}

DateScheduler::~DateScheduler() {
    stopAll();
}

double DateScheduler::repeatDelaySeconds(const DateTrigger& trigger) {
    if (!trigger.repeatDelay) return defaultRepeatDelaySeconds;
    const std::string& text = *trigger.repeatDelay;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // A zero or negative delay would flood the executor with runs.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value <= 0)
        return defaultRepeatDelaySeconds;
    return std::max(value, shortestRepeatDelaySeconds);
}

std::int64_t DateScheduler::repeatCount(const DateTrigger& trigger) {
    return std::max<std::int64_t>(trigger.repeatTimes.value_or(1), 1);
}

void DateScheduler::start(const RecordTable<Launcher>& launchers, Handler handler) {
    handler_ = std::move(handler);
    for (const auto& launcher : launchers) {
        if (const auto* trigger = std::get_if<DateTrigger>(&launcher.trigger))
            scheduleNext(launcher.id, *trigger);
    }
}

void DateScheduler::reschedule(const Launcher& launcher) {
    timers_.erase(launcher.id);
    if (const auto* trigger = std::get_if<DateTrigger>(&launcher.trigger))
        scheduleNext(launcher.id, *trigger);
}

void DateScheduler::stopAll() {
    timers_.clear();
}

DateScheduler::Entry& DateScheduler::replaceEntry(EntityID id) {
    Entry& entry = timers_[id];
    // The timer it replaces is cancelled as it goes.
    entry.timer = std::make_unique<platform::Timer>(queue_);
    entry.generation = nextGeneration_++;
    return entry;
}

void DateScheduler::scheduleNext(EntityID id, const DateTrigger& trigger) {
    const auto next = nextFireDate(trigger, clock_.now(), where_);
    if (!next) return;
    const platform::Duration interval = *next - clock_.now();
    if (interval <= platform::Duration::zero()) {
        handleOverdue(id, trigger);
        return;
    }
    replaceEntry(id).timer->startOneShot(interval,
                                         [this, id, trigger] { timerFired(id, trigger); });
}

void DateScheduler::handleOverdue(EntityID id, const DateTrigger& trigger) {
    switch (trigger.overdueAction) {
        case DateOverdueAction::skip:
            break;
        case DateOverdueAction::ask: {
            const int answer = alerts_.runModal({overdueTitle,
                                                 overdueText,
                                                 {"Run Now", "Skip"},
                                                 platform::AlertStyle::Informational,
                                                 0,
                                                 1});
            if (answer == 0) fire(id);
            break;
        }
        case DateOverdueAction::run:
            fire(id);
            break;
    }
    scheduleNext(id, trigger);
}

void DateScheduler::fire(EntityID id) {
    if (handler_) handler_(id);
}

void DateScheduler::queueRepeat(EntityID id, std::uint64_t generation, platform::Duration delay,
                                std::function<void()> task) {
    queue_.postAfter(delay, [weak = std::weak_ptr(self_), id, generation, task = std::move(task)] {
        const auto self = weak.lock();
        if (!self) return;
        const auto entry = (*self)->timers_.find(id);
        if (entry == (*self)->timers_.end() || entry->second.generation != generation) return;
        task();
    });
}

void DateScheduler::repeatRun(EntityID id, const DateTrigger& trigger, std::uint64_t generation,
                              std::int64_t run, platform::Duration delay) {
    // One repeat queued at a time, so a large count queues no more than one
    // task; each waits for its delay after the one before.
    if (run >= repeatCount(trigger)) {
        queueRepeat(id, generation, delay, [this, id, trigger] { scheduleNext(id, trigger); });
        return;
    }
    queueRepeat(id, generation, delay, [this, id, trigger, generation, run, delay] {
        fire(id);
        repeatRun(id, trigger, generation, run + 1, delay);
    });
}

void DateScheduler::timerFired(EntityID id, const DateTrigger& trigger) {
    const auto entry = timers_.find(id);
    if (entry == timers_.end()) return;
    const std::uint64_t generation = entry->second.generation;
    fire(id);
    const double delay = repeatDelaySeconds(trigger);
    switch (trigger.repeatType) {
        case RepeatType::never:
            scheduleNext(id, trigger);
            return;
        case RepeatType::times:
            repeatRun(id, trigger, generation, 1, platform::seconds(delay));
            return;
        case RepeatType::forever:
            break;
    }
    replaceEntry(id).timer->startRepeating(platform::seconds(delay), [this, id] { fire(id); });
}

}  // namespace qivra
