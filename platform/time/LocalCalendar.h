#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/Clock.h"

namespace qivra::platform {

// Where a date is shown. Empty fields stand for the user's current locale and
// time zone (ICU's defaults, so TZ and the locale variables decide).
struct DateSettings {
    std::string locale;    // an ICU locale id such as "en_US" or "de_DE"
    std::string timeZone;  // an IANA zone such as "Europe/Berlin"
    // The Gregorian calendar instead of the locale's own.
    bool gregorian = false;
};

// The date and time styles of a locale ("3/5/24", "9:07:03 AM").
enum class DateStyle { none, shortStyle, mediumStyle, longStyle, fullStyle };

// A day of the calendar: year, month (1-12) and day of the month.
struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Calendar facts of an instant and the one date formatter of the product.
struct LocalCalendar {
    // The day `instant` falls on.
    static CalendarDay day(TimePoint instant, const DateSettings& where = {});
    // The instant of `day` at `hour`:`minute`:00. Values beyond their unit
    // carry over into the next (minute 75 is a quarter past the next hour,
    // day 31 of a 30-day month the 1st of the next); nullopt when the
    // calendar cannot form the date.
    static std::optional<TimePoint> at(CalendarDay day, int hour, int minute,
                                       const DateSettings& where = {});
    // `instant` moved by `days` calendar days (same wall-clock time).
    static TimePoint addingDays(TimePoint instant, int days, const DateSettings& where = {});
    // The hour of the day, 0-23.
    static int hour(TimePoint instant, const DateSettings& where = {});
    // The day of the week, 1 Sunday … 7 Saturday.
    static int weekday(TimePoint instant, const DateSettings& where = {});
    // The year of the era.
    static int year(TimePoint instant, const DateSettings& where = {});
    // `instant` formatted with a Unicode date pattern (UTS #35, e.g.
    // "yyyy-MM-dd HH:mm"). Whatever the formatter makes of a pattern it does
    // not understand is returned as is; a pattern it refuses gives "".
    static std::string format(std::string_view pattern, TimePoint instant,
                              const DateSettings& where = {});
    // `instant` in the locale's date and time styles.
    static std::string format(DateStyle date, DateStyle time, TimePoint instant,
                              const DateSettings& where = {});
};

}  // namespace qivra::platform
