#include "coach/views/CoachRelativeDate.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

#include <chrono>
#include <memory>

namespace tovira {

std::string coachRelativeDate(qivra::platform::TimePoint when, qivra::platform::TimePoint now) {
    using namespace std::chrono;
    const auto seconds = duration_cast<std::chrono::seconds>(when - now).count();
    struct Unit {
        long long seconds;
        URelativeDateTimeUnit unit;
    };
    static constexpr Unit units[] = {
        {365LL * 86400, UDAT_REL_UNIT_YEAR}, {30LL * 86400, UDAT_REL_UNIT_MONTH},
        {7LL * 86400, UDAT_REL_UNIT_WEEK},   {86400, UDAT_REL_UNIT_DAY},
        {3600, UDAT_REL_UNIT_HOUR},          {60, UDAT_REL_UNIT_MINUTE},
    };
    const long long magnitude = seconds < 0 ? -seconds : seconds;
    double amount = static_cast<double>(seconds);
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Unit& candidate : units) {
        if (magnitude >= candidate.seconds) {
            amount = static_cast<double>(seconds / candidate.seconds);
            unit = candidate.unit;
            break;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale::getDefault(), nullptr, UDAT_STYLE_SHORT,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    // ICU reads a zero as the future ("in 0 sec."): a conversation just
    // touched is "now".
    if (seconds == 0)
        formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
    else
        formatter.formatNumeric(amount, unit, text, status);
    if (U_FAILURE(status)) return {};
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace tovira
