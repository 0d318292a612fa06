#pragma once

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

// Calendar facts of an instant and the one date formatter of the product.
struct LocalCalendar {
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
