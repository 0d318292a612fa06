#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "models/EntityID.h"
#include "models/launchers/Launcher.h"
#include "models/store/RecordTable.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalCalendar.h"
#include "platform/time/Timer.h"

namespace qivra {

// Fires date launchers at their times: one timer per launcher on the main
// queue, the next occurrence computed in the user's calendar and zone (or
// those of `where`) when the last one fired. An occurrence found due when
// its timer is to be set is overdue: skipped, run, or asked about as the
// trigger says. Main thread only; the handler is called there.
class DateScheduler {
public:
    using Handler = std::function<void(EntityID launcher)>;

    static constexpr double defaultRepeatDelaySeconds = 60;
    static constexpr double shortestRepeatDelaySeconds = 1;

    DateScheduler(const platform::Clock& clock, platform::MainQueue& queue,
                  platform::AlertPresenter& alerts, platform::DateSettings where = {});
    ~DateScheduler();
    DateScheduler(const DateScheduler&) = delete;
    DateScheduler& operator=(const DateScheduler&) = delete;

    // Keeps `handler` and schedules every date launcher of `launchers`.
    void start(const RecordTable<Launcher>& launchers, Handler handler);
    // Drops the launcher's pending timer and repeats, then schedules it again
    // when its trigger is (still) a date.
    void reschedule(const Launcher& launcher);
    // Drops every timer and every queued repeat; the handler stays.
    void stopAll();

    // Whether `launcher` has a timer (one-shot or repeating) now.
    bool isScheduled(EntityID launcher) const { return timers_.contains(launcher); }
    std::size_t scheduledCount() const { return timers_.size(); }

    // The seconds between repeats of a trigger: its text read as a number;
    // 60 when absent, unreadable, not finite or not positive; at least 1.
    static double repeatDelaySeconds(const DateTrigger& trigger);
    // The runs per occurrence of a `times` trigger: at least 1.
    static std::int64_t repeatCount(const DateTrigger& trigger);

    static constexpr const char* overdueTitle = "Run overdue scheduled shortcut?";
    static constexpr const char* overdueText =
        "A scheduled trigger was missed while Qivra Pro was not running.";

private:
    // A launcher's timer; queued repeats belong to the entry of the same
    // generation and do nothing once it is replaced or dropped.
    struct Entry {
        std::unique_ptr<platform::Timer> timer;
        std::uint64_t generation = 0;
    };

    void scheduleNext(EntityID id, const DateTrigger& trigger);
    void handleOverdue(EntityID id, const DateTrigger& trigger);
    void timerFired(EntityID id, const DateTrigger& trigger);
    void fire(EntityID id);
    // Queues run `run` (counted from 0, the timer's own) of a `times`
    // occurrence, or the next occurrence after the last run.
    void repeatRun(EntityID id, const DateTrigger& trigger, std::uint64_t generation,
                   std::int64_t run, platform::Duration delay);
    Entry& replaceEntry(EntityID id);
    // `task` run after `delay` while the entry of `generation` stands.
    void queueRepeat(EntityID id, std::uint64_t generation, platform::Duration delay,
                     std::function<void()> task);

    const platform::Clock& clock_;
    platform::MainQueue& queue_;
    platform::AlertPresenter& alerts_;
    platform::DateSettings where_;
    Handler handler_;
    std::map<EntityID, Entry> timers_;
    std::uint64_t nextGeneration_ = 1;
    // Queued repeats hold it weakly: they do nothing once the scheduler is gone.
    std::shared_ptr<DateScheduler*> self_;
};

}  // namespace qivra
