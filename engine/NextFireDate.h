#pragma once

#include <optional>
#include <string_view>

#include "models/launchers/DateTrigger.h"
#include "platform/time/LocalCalendar.h"

namespace qivra {

// A date trigger's time of day as written: hour and minute, not limited to
// their usual ranges (the calendar carries them over).
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

// Reads "H:M": the text split at colons, empty pieces dropped, the first two
// pieces decimal integers (an optional sign, then digits); later pieces are
// ignored. nullopt for fewer than two pieces, other characters, or numbers
// beyond an int.
std::optional<TimeOfDay> readTimeOfDay(std::string_view text);

// The trigger's next occurrence strictly after `now`, in the calendar and
// zone of `where`; nullopt when it has none (an unreadable time, a weekly or
// monthly trigger without days, a date the calendar cannot form).
std::optional<platform::TimePoint> nextFireDate(const DateTrigger& trigger, platform::TimePoint now,
                                                const platform::DateSettings& where = {});

}  // namespace qivra
