#pragma once

#include <QString>

#include "platform/time/Clock.h"

namespace qivra::editor {

// The time of day as the locale writes it, with seconds and without a zone
// or a date, in the local time zone.
QString timeOfDay(platform::TimePoint time);

}  // namespace qivra::editor
