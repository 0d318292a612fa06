#include "engine/NextFireDate.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/text/WholeNumber.h"

namespace qivra {

namespace {

std::optional<platform::TimePoint> daily(TimeOfDay time, platform::TimePoint now,
                                         const platform::DateSettings& where) {
    const auto today = platform::LocalCalendar::at(platform::LocalCalendar::day(now, where),
                                                   time.hour, time.minute, where);
    if (!today) return std::nullopt;
    if (*today > now) return today;
    // A negative hour can put even tomorrow's date in the past: such a time
    // never comes, rather than being overdue again and again.
    const auto tomorrow = platform::LocalCalendar::addingDays(*today, 1, where);
    if (tomorrow > now) return tomorrow;
    return std::nullopt;
}

std::optional<platform::TimePoint> weekly(TimeOfDay time, const std::vector<std::int64_t>& days,
                                          platform::TimePoint now,
                                          const platform::DateSettings& where) {
    for (int offset = 0; offset <= 7; ++offset) {
        const auto day = platform::LocalCalendar::addingDays(now, offset, where);
        const int weekday = platform::LocalCalendar::weekday(day, where);
        if (std::find(days.begin(), days.end(), weekday) == days.end()) continue;
        const auto date = platform::LocalCalendar::at(platform::LocalCalendar::day(day, where),
                                                      time.hour, time.minute, where);
        if (date && *date > now) return date;
    }
    return std::nullopt;
}

std::optional<platform::TimePoint> monthly(TimeOfDay time, std::vector<std::int64_t> days,
                                           platform::TimePoint now,
                                           const platform::DateSettings& where) {
    std::sort(days.begin(), days.end());
    platform::CalendarDay month = platform::LocalCalendar::day(now, where);
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::int64_t day : days) {
            // A day no int holds cannot be formed.
            if (day < std::numeric_limits<int>::min() || day > std::numeric_limits<int>::max())
                continue;
            month.day = static_cast<int>(day);
            const auto date = platform::LocalCalendar::at(month, time.hour, time.minute, where);
            if (date && *date > now) return date;
        }
        if (++month.month > 12) {
            month.month = 1;
            ++month.year;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<TimeOfDay> readTimeOfDay(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (pieces.size() < 2) {
        const auto colon = text.find(':');
        const auto piece = text.substr(0, colon);
        if (!piece.empty()) pieces.push_back(piece);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (pieces.size() < 2) return std::nullopt;
    const auto hour = platform::wholeNumber<int>(pieces[0]);
    const auto minute = platform::wholeNumber<int>(pieces[1]);
    if (!hour || !minute) return std::nullopt;
    return TimeOfDay{*hour, *minute};
}

std::optional<platform::TimePoint> nextFireDate(const DateTrigger& trigger, platform::TimePoint now,
                                                const platform::DateSettings& where) {
    const auto time = readTimeOfDay(trigger.time);
    if (!time) return std::nullopt;
    switch (trigger.schedule) {
        case DateScheduleType::daily:
            return daily(*time, now, where);
        case DateScheduleType::weekly:
            if (!trigger.days || trigger.days->empty()) return std::nullopt;
            return weekly(*time, *trigger.days, now, where);
        case DateScheduleType::monthly:
            break;
    }
    if (!trigger.days || trigger.days->empty()) return std::nullopt;
    return monthly(*time, *trigger.days, now, where);
}

}  // namespace qivra
