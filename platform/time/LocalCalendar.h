#pragma once

#include <string>
#include <string_view>

#include "platform/time/Clock.h"

namespace qivra::platform {

// Calendar facts of an instant in the user's current locale and time zone
// (ICU's defaults, so TZ and the locale variables decide, read afresh at
// every call).
struct LocalCalendar {
    // The hour of the day, 0-23.
    static int hour(TimePoint instant);
    // The day of the week, 1 Sunday … 7 Saturday.
    static int weekday(TimePoint instant);
    // `instant` formatted with a Unicode date pattern (UTS #35, e.g.
    // "yyyy-MM-dd HH:mm"). Whatever the formatter makes of a pattern it does
    // not understand is returned as is.
    static std::string format(std::string_view pattern, TimePoint instant);
};

}  // namespace qivra::platform
