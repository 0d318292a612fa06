#pragma once

#include <string>

#include "platform/time/Clock.h"

namespace tovira {

// "5 min. ago", "in 2 days": `when` against `now`, in the largest whole unit,
// numeric and abbreviated, in ICU's default locale. Any thread.
std::string coachRelativeDate(qivra::platform::TimePoint when, qivra::platform::TimePoint now);

}  // namespace tovira
