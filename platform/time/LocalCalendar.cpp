#include "platform/time/LocalCalendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

namespace qivra::platform {

namespace {

// The instants a TimePoint holds: about 292 years either side of 1970.
constexpr double representableMilliseconds = 9.0e12;

std::optional<TimePoint> timePointOf(UDate date) {
    if (!std::isfinite(date) || std::abs(date) > representableMilliseconds) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::duration<double, std::milli>(date)));
}

UDate icuDate(TimePoint instant) {
    return static_cast<UDate>(
        std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count());
}

icu::Locale localeOf(const DateSettings& where) {
    return where.locale.empty() ? icu::Locale::getDefault() : icu::Locale(where.locale.c_str());
}

icu::TimeZone* timeZoneOf(const DateSettings& where) {
    return where.timeZone.empty()
               ? icu::TimeZone::createDefault()
               : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(where.timeZone));
}

std::unique_ptr<icu::Calendar> calendarOf(const DateSettings& where, UErrorCode& status) {
    const icu::Locale locale = localeOf(where);
    if (where.gregorian)
        return std::make_unique<icu::GregorianCalendar>(timeZoneOf(where), locale, status);
    return std::unique_ptr<icu::Calendar>(
        icu::Calendar::createInstance(timeZoneOf(where), locale, status));
}

int calendarField(TimePoint instant, UCalendarDateFields field, const DateSettings& where) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = calendarOf(where, status);
    if (U_FAILURE(status)) return 0;
    calendar->setTime(icuDate(instant), status);
    const int value = calendar->get(field, status);
    return U_SUCCESS(status) ? value : 0;
}

// Formats with `formatter` after giving it the zone and calendar of `where`.
std::string formatted(icu::DateFormat& formatter, TimePoint instant, const DateSettings& where) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = calendarOf(where, status);
    if (U_FAILURE(status)) return {};
    formatter.adoptCalendar(calendar.release());
    icu::UnicodeString text;
    formatter.format(icuDate(instant), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::DateFormat::EStyle icuStyle(DateStyle style) {
    switch (style) {
        case DateStyle::shortStyle:
            return icu::DateFormat::kShort;
        case DateStyle::mediumStyle:
            return icu::DateFormat::kMedium;
        case DateStyle::longStyle:
            return icu::DateFormat::kLong;
        case DateStyle::fullStyle:
            return icu::DateFormat::kFull;
        case DateStyle::none:
            break;
    }
    return icu::DateFormat::kNone;
}

}  // namespace

CalendarDay LocalCalendar::day(TimePoint instant, const DateSettings& where) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = calendarOf(where, status);
    if (U_FAILURE(status)) return {};
    calendar->setTime(icuDate(instant), status);
    CalendarDay day{calendar->get(UCAL_EXTENDED_YEAR, status),
                    calendar->get(UCAL_MONTH, status) + 1, calendar->get(UCAL_DATE, status)};
    return U_SUCCESS(status) ? day : CalendarDay{};
}

std::optional<TimePoint> LocalCalendar::at(CalendarDay day, int hour, int minute,
                                           const DateSettings& where) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = calendarOf(where, status);
    if (U_FAILURE(status)) return std::nullopt;
    calendar->setLenient(true);
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, day.year);
    calendar->set(UCAL_MONTH, day.month - 1);
    calendar->set(UCAL_DATE, day.day);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return timePointOf(date);
}

TimePoint LocalCalendar::addingDays(TimePoint instant, int days, const DateSettings& where) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = calendarOf(where, status);
    if (U_FAILURE(status)) return instant;
    calendar->setTime(icuDate(instant), status);
    calendar->add(UCAL_DATE, days, status);
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status)) return instant;
    return timePointOf(date).value_or(instant);
}

int LocalCalendar::hour(TimePoint instant, const DateSettings& where) {
    return calendarField(instant, UCAL_HOUR_OF_DAY, where);
}

int LocalCalendar::weekday(TimePoint instant, const DateSettings& where) {
    return calendarField(instant, UCAL_DAY_OF_WEEK, where);
}

int LocalCalendar::year(TimePoint instant, const DateSettings& where) {
    return calendarField(instant, UCAL_YEAR, where);
}

std::string LocalCalendar::format(std::string_view pattern, TimePoint instant,
                                  const DateSettings& where) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), pattern.size())),
        localeOf(where), status);
    if (U_FAILURE(status)) return {};
    return formatted(formatter, instant, where);
}

std::string LocalCalendar::format(DateStyle date, DateStyle time, TimePoint instant,
                                  const DateSettings& where) {
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), localeOf(where)));
    if (!formatter) return {};
    return formatted(*formatter, instant, where);
}

}  // namespace qivra::platform
