#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/json/Coding.h"

namespace qivra {

enum class DateScheduleType { daily = 0, weekly = 1, monthly = 2 };
enum class DateOverdueAction { skip = 0, ask = 1, run = 2 };
enum class RepeatType { never = 0, times = 1, forever = 2 };

template <>
struct coding::RawCoding<DateScheduleType> {
    static constexpr std::string_view typeName = "DateScheduleType";
    static constexpr std::array<RawCase<DateScheduleType, int>, 3> cases{{
        {DateScheduleType::daily, 0},
        {DateScheduleType::weekly, 1},
        {DateScheduleType::monthly, 2},
    }};
};

template <>
struct coding::RawCoding<DateOverdueAction> {
    static constexpr std::string_view typeName = "DateOverdueAction";
    static constexpr std::array<RawCase<DateOverdueAction, int>, 3> cases{{
        {DateOverdueAction::skip, 0},
        {DateOverdueAction::ask, 1},
        {DateOverdueAction::run, 2},
    }};
};

template <>
struct coding::RawCoding<RepeatType> {
    static constexpr std::string_view typeName = "RepeatType";
    static constexpr std::array<RawCase<RepeatType, int>, 3> cases{{
        {RepeatType::never, 0},
        {RepeatType::times, 1},
        {RepeatType::forever, 2},
    }};
};

// A date launcher's payload: a time of day on a daily, weekly or monthly
// schedule. Stored data only; the scheduler computes the occurrences.
struct DateTrigger {
    DateScheduleType schedule = DateScheduleType::daily;
    std::string time = "12:00";                       // "HH:mm"
    std::optional<std::vector<std::int64_t>> days{};  // weekdays 1-7 or days of the month
    DateOverdueAction overdueAction = DateOverdueAction::skip;
    RepeatType repeatType = RepeatType::never;
    std::optional<std::int64_t> repeatTimes{};
    std::optional<std::string> repeatDelay{};  // seconds, as decimal text

    friend bool operator==(const DateTrigger&, const DateTrigger&) = default;
};

void to_json(Json& out, const DateTrigger& trigger);
void from_json(const Json& in, DateTrigger& trigger);

}  // namespace qivra
