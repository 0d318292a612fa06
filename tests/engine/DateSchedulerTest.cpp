#include "engine/DateScheduler.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/NextFireDate.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra {
namespace {

using platform::TimePoint;

// Every date here is wall-clock time in Berlin, whatever the machine's zone.
const platform::DateSettings berlin{"en_US", "Europe/Berlin", true};

// "2026-01-07 08:29:59" in Berlin.
TimePoint at(const std::string& text) {
    const platform::CalendarDay day{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                                    std::stoi(text.substr(8, 2))};
    const auto minute = platform::LocalCalendar::at(day, std::stoi(text.substr(11, 2)),
                                                    std::stoi(text.substr(14, 2)), berlin);
    return *minute + std::chrono::seconds(std::stoi(text.substr(17, 2)));
}

std::string shown(const std::optional<TimePoint>& date) {
    if (!date) return "never";
    return platform::LocalCalendar::format("yyyy-MM-dd HH:mm:ss", *date, berlin);
}

DateTrigger trigger(DateScheduleType schedule, std::string time,
                    std::optional<std::vector<std::int64_t>> days = std::nullopt) {
    DateTrigger made;
    made.schedule = schedule;
    made.time = std::move(time);
    made.days = std::move(days);
    return made;
}

TEST(NextFireDate, FollowsTheCalendarOfEachSchedule) {
    using S = DateScheduleType;
    struct Case {
        DateTrigger trigger;
        std::string now;
        std::string expected;
    };
    // 2026-01-07 is a Wednesday; weekdays count 1 Sunday … 7 Saturday.
    const Case cases[] = {
        {trigger(S::daily, "08:30"), "2026-01-07 08:29:59", "2026-01-07 08:30:00"},
        {trigger(S::daily, "08:30"), "2026-01-07 08:30:00", "2026-01-08 08:30:00"},
        {trigger(S::daily, "8:30"), "2026-01-07 07:00:00", "2026-01-07 08:30:00"},
        {trigger(S::daily, "08::30"), "2026-01-07 07:00:00", "2026-01-07 08:30:00"},
        {trigger(S::daily, "08:30:45"), "2026-01-07 07:00:00", "2026-01-07 08:30:00"},
        {trigger(S::daily, "+8:-30"), "2026-01-07 07:00:00", "2026-01-07 07:30:00"},
        {trigger(S::daily, "7:75"), "2026-01-07 07:00:00", "2026-01-07 08:15:00"},
        {trigger(S::daily, ":30"), "2026-01-07 07:00:00", "never"},
        {trigger(S::daily, "0830"), "2026-01-07 07:00:00", "never"},
        {trigger(S::daily, "8:30 PM"), "2026-01-07 07:00:00", "never"},
        {trigger(S::daily, "+-8:30"), "2026-01-07 07:00:00", "never"},
        {trigger(S::daily, "99999999999:00"), "2026-01-07 07:00:00", "never"},
        {trigger(S::daily, "-82:30"), "2026-01-07 07:00:00", "never"},
        {trigger(S::daily, "30:00"), "2026-01-07 07:00:00", "2026-01-08 06:00:00"},
        {trigger(S::weekly, "08:30", {{4}}), "2026-01-07 09:00:00", "2026-01-14 08:30:00"},
        {trigger(S::weekly, "08:30", {{2, 4}}), "2026-01-07 09:00:00", "2026-01-12 08:30:00"},
        {trigger(S::weekly, "08:30", {{}}), "2026-01-07 09:00:00", "never"},
        {trigger(S::weekly, "08:30"), "2026-01-07 09:00:00", "never"},
        {trigger(S::monthly, "08:30", {{20, 5}}), "2026-01-10 12:00:00", "2026-01-20 08:30:00"},
        {trigger(S::monthly, "08:30", {{20, 5}}), "2026-01-25 12:00:00", "2026-02-05 08:30:00"},
        {trigger(S::monthly, "08:30", {{5, 20}}), "2026-12-25 12:00:00", "2027-01-05 08:30:00"},
        {trigger(S::monthly, "08:30", {{31}}), "2026-04-10 12:00:00", "2026-05-01 08:30:00"},
        {trigger(S::monthly, "08:30"), "2026-04-10 12:00:00", "never"},
        // Across the change to summer time the wall-clock time holds.
        {trigger(S::daily, "08:30"), "2026-03-28 09:00:00", "2026-03-29 08:30:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(nextFireDate(c.trigger, at(c.now), berlin)), c.expected)
            << c.trigger.time << " at " << c.now;
    }
}

TEST(NextFireDate, RepeatSettingsAreBoundedToSaneValues) {
    const auto delay = [](std::optional<std::string> text) {
        DateTrigger made;
        made.repeatDelay = std::move(text);
        return DateScheduler::repeatDelaySeconds(made);
    };
    EXPECT_EQ(delay(std::nullopt), 60);
    EXPECT_EQ(delay("10"), 10);
    EXPECT_EQ(delay("2.5"), 2.5);
    for (const char* flooding : {"0", "-5", "abc", "inf", "nan", "", "10s"})
        EXPECT_EQ(delay(flooding), 60) << flooding;
    EXPECT_EQ(delay("0.01"), 1);
    DateTrigger made;
    for (const auto& [times, runs] : {std::pair{std::optional<std::int64_t>(), 1},
                                      {std::optional<std::int64_t>(0), 1},
                                      {std::optional<std::int64_t>(-4), 1},
                                      {std::optional<std::int64_t>(3), 3}}) {
        made.repeatTimes = times;
        EXPECT_EQ(DateScheduler::repeatCount(made), runs);
    }
}

// A scheduler on virtual time in Berlin, recording when each launcher fired.
class DateSchedulerTest : public ::testing::Test {
protected:
    explicit DateSchedulerTest(const std::string& start = "2026-01-07 08:00:00")
        : loop(at(start)) {}

    static Launcher dateLauncher(std::uint32_t id, DateTrigger trigger) {
        return {EntityID(id), std::move(trigger)};
    }
    void startWith(const std::vector<Launcher>& launchers) {
        scheduler.start(launchers, [this](EntityID id) {
            fired.push_back(std::to_string(id.rawValue) + "@" + shown(loop.now()));
        });
    }

    platform::VirtualTimeLoop loop;
    platform::SimAlertPresenter alerts{loop};
    DateScheduler scheduler{loop, loop, alerts, berlin};
    std::vector<std::string> fired;
};

TEST_F(DateSchedulerTest, TimesRepeatsThenComputesTheNextOccurrence) {
    DateTrigger times = trigger(DateScheduleType::daily, "08:30");
    times.repeatType = RepeatType::times;
    times.repeatTimes = 3;
    times.repeatDelay = "10";
    DateTrigger once = trigger(DateScheduleType::daily, "08:40");
    once.repeatType = RepeatType::times;
    startWith(
        {dateLauncher(1, times), dateLauncher(2, once), {EntityID(3), SystemEventType::wake}});
    EXPECT_TRUE(scheduler.isScheduled(EntityID(1)));
    EXPECT_FALSE(scheduler.isScheduled(EntityID(3)));
    EXPECT_EQ(scheduler.scheduledCount(), 2u);
    loop.advanceBy(std::chrono::hours(25));
    EXPECT_EQ(fired, (std::vector<std::string>{"1@2026-01-07 08:30:00", "1@2026-01-07 08:30:10",
                                               "1@2026-01-07 08:30:20", "2@2026-01-07 08:40:00",
                                               "1@2026-01-08 08:30:00", "1@2026-01-08 08:30:10",
                                               "1@2026-01-08 08:30:20", "2@2026-01-08 08:40:00"}));
}

TEST_F(DateSchedulerTest, ForeverRepeatsEveryDelayAndNeverAtALaterDaysTime) {
    DateTrigger forever = trigger(DateScheduleType::daily, "08:30");
    forever.repeatType = RepeatType::forever;
    forever.repeatDelay = "abc";
    startWith({dateLauncher(1, forever)});
    loop.advanceBy(std::chrono::minutes(33));
    EXPECT_EQ(fired, (std::vector<std::string>{"1@2026-01-07 08:30:00", "1@2026-01-07 08:31:00",
                                               "1@2026-01-07 08:32:00", "1@2026-01-07 08:33:00"}));
    fired.clear();
    loop.advanceBy(std::chrono::hours(24));
    EXPECT_EQ(fired.size(), 24u * 60u);
    EXPECT_EQ(fired.back(), "1@2026-01-08 08:33:00");
}

TEST_F(DateSchedulerTest, AZeroOrNegativeDelayDoesNotFloodTheHandler) {
    DateTrigger zero = trigger(DateScheduleType::daily, "08:30");
    zero.repeatType = RepeatType::forever;
    zero.repeatDelay = "0";
    DateTrigger tiny = trigger(DateScheduleType::daily, "08:30");
    tiny.repeatType = RepeatType::forever;
    tiny.repeatDelay = "0.001";
    DateTrigger negative = trigger(DateScheduleType::daily, "08:30");
    negative.repeatType = RepeatType::times;
    negative.repeatTimes = 1000000000000;
    negative.repeatDelay = "-1";
    startWith({dateLauncher(1, zero), dateLauncher(2, tiny), dateLauncher(3, negative)});
    loop.advanceBy(std::chrono::minutes(32));
    std::map<char, int> counts;
    for (const auto& entry : fired)
        ++counts[entry.front()];
    EXPECT_EQ(counts['1'], 3) << "every 60 s from 08:30";
    EXPECT_EQ(counts['2'], 121) << "every second from 08:30";
    EXPECT_EQ(counts['3'], 3) << "every 60 s, one repeat queued at a time";
    EXPECT_LT(loop.pendingTasks(), 10u);
}

TEST_F(DateSchedulerTest, StopAllDropsQueuedRepeatsAndARestartFiresOnce) {
    DateTrigger times = trigger(DateScheduleType::daily, "08:30");
    times.repeatType = RepeatType::times;
    times.repeatTimes = 3;
    times.repeatDelay = "10";
    const std::vector<Launcher> launchers{dateLauncher(1, times)};
    startWith(launchers);
    loop.advanceBy(std::chrono::minutes(30));
    EXPECT_EQ(fired, std::vector<std::string>{"1@2026-01-07 08:30:00"});
    scheduler.stopAll();
    loop.advanceBy(std::chrono::hours(1));
    EXPECT_EQ(fired.size(), 1u) << "the queued repeats stayed quiet";
    EXPECT_EQ(scheduler.scheduledCount(), 0u) << "and armed no timer";

    // Started twice without a stop: the first timer is replaced, not kept.
    startWith(launchers);
    startWith(launchers);
    fired.clear();
    loop.advanceBy(std::chrono::hours(23) + std::chrono::minutes(1));
    EXPECT_EQ(fired, (std::vector<std::string>{"1@2026-01-08 08:30:00", "1@2026-01-08 08:30:10",
                                               "1@2026-01-08 08:30:20"}));
}

TEST_F(DateSchedulerTest, RescheduleFollowsTheLaunchersNewTrigger) {
    startWith({dateLauncher(1, trigger(DateScheduleType::daily, "08:30"))});
    scheduler.reschedule(dateLauncher(1, trigger(DateScheduleType::daily, "09:00")));
    scheduler.reschedule({EntityID(2), trigger(DateScheduleType::daily, "08:45")});
    loop.advanceBy(std::chrono::hours(1));
    EXPECT_EQ(fired, (std::vector<std::string>{"2@2026-01-07 08:45:00", "1@2026-01-07 09:00:00"}));
    scheduler.reschedule({EntityID(1), HotkeyTrigger{}});
    EXPECT_FALSE(scheduler.isScheduled(EntityID(1)));
    loop.advanceBy(std::chrono::hours(24));
    EXPECT_EQ(fired.size(), 3u) << "only launcher 2 fired again";
}

// A clock whose readings are given: the occurrence it computes from the
// first is already due at the second.
class SteppingClock final : public platform::Clock {
public:
    explicit SteppingClock(std::deque<TimePoint> readings) : readings_(std::move(readings)) {}
    TimePoint now() const override {
        const TimePoint reading = readings_.front();
        if (readings_.size() > 1) readings_.pop_front();
        return reading;
    }

private:
    mutable std::deque<TimePoint> readings_;
};

TEST(DateSchedulerOverdue, SkipsRunsOrAsksAsTheTriggerSays) {
    struct Case {
        DateOverdueAction action;
        std::optional<int> answer;
        int fires;
    };
    for (const auto& c : {Case{DateOverdueAction::skip, std::nullopt, 0},
                          Case{DateOverdueAction::run, std::nullopt, 1},
                          Case{DateOverdueAction::ask, 0, 1}, Case{DateOverdueAction::ask, 1, 0}}) {
        platform::VirtualTimeLoop loop(at("2026-01-07 08:29:59"));
        platform::SimAlertPresenter alerts{loop};
        // Computed at 08:29:59, timed at 08:30:00 (overdue), then the next
        // day's occurrence is computed and timed at 08:30:01.
        SteppingClock clock(
            {at("2026-01-07 08:29:59"), at("2026-01-07 08:30:00"), at("2026-01-07 08:30:01")});
        DateScheduler scheduler(clock, loop, alerts, berlin);
        if (c.answer) alerts.scriptAnswer(*c.answer);
        DateTrigger overdue = trigger(DateScheduleType::daily, "08:30");
        overdue.overdueAction = c.action;
        int fires = 0;
        scheduler.start({{EntityID(1), overdue}}, [&](EntityID) { ++fires; });
        EXPECT_EQ(fires, c.fires) << static_cast<int>(c.action);
        EXPECT_TRUE(scheduler.isScheduled(EntityID(1))) << "the next occurrence is timed";
        const auto prompts = alerts.shown();
        if (c.action != DateOverdueAction::ask) {
            EXPECT_TRUE(prompts.empty());
            continue;
        }
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].title, "Run overdue scheduled shortcut?");
        EXPECT_EQ(prompts[0].text,
                  "A scheduled trigger was missed while Qivra Pro was not running.");
        EXPECT_EQ(prompts[0].buttons, (std::vector<std::string>{"Run Now", "Skip"}));
    }
}

}  // namespace
}  // namespace qivra
