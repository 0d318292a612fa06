#pragma once

#include <string>
#include <string_view>

#include "platform/time/LocalCalendar.h"

namespace qivra::plugins {

// The date texts of the commands that type or copy the current date. A format
// is either a Unicode date pattern ("yyyy-MM-dd HH:mm:ss") or, when it holds
// a %-code outside quoted literals, a strftime-like pattern ("%Y-%m-%d",
// "%1m/%1d/%y": the flag 1 drops leading zeros).
struct CommandDateFormatter {
    // Never fails; may give the empty text.
    static std::string string(platform::TimePoint date, std::string_view format,
                              const platform::DateSettings& where = {});
    // Whether `format` is read as a %-format.
    static bool isPercentFormat(std::string_view format);
};

}  // namespace qivra::plugins
