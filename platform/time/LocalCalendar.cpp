#include "platform/time/LocalCalendar.h"

#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace qivra::platform {

namespace {

UDate icuDate(TimePoint instant) {
    return static_cast<UDate>(
        std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count());
}

int calendarField(TimePoint instant, UCalendarDateFields field) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return 0;
    calendar->setTime(icuDate(instant), status);
    const int value = calendar->get(field, status);
    return U_SUCCESS(status) ? value : 0;
}

}  // namespace

int LocalCalendar::hour(TimePoint instant) {
    return calendarField(instant, UCAL_HOUR_OF_DAY);
}

int LocalCalendar::weekday(TimePoint instant) {
    return calendarField(instant, UCAL_DAY_OF_WEEK);
}

std::string LocalCalendar::format(std::string_view pattern, TimePoint instant) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), pattern.size())), status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString formatted;
    formatter.format(icuDate(instant), formatted);
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

}  // namespace qivra::platform
