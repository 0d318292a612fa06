#include "models/launchers/DateTrigger.h"

namespace qivra {

void to_json(Json& out, const DateTrigger& trigger) {
    out = Json::object();
    coding::put(out, "schedule", trigger.schedule);
    coding::put(out, "time", trigger.time);
    coding::putIfPresent(out, "days", trigger.days);
    coding::put(out, "overdueAction", trigger.overdueAction);
    coding::put(out, "repeatType", trigger.repeatType);
    coding::putIfPresent(out, "repeatTimes", trigger.repeatTimes);
    coding::putIfPresent(out, "repeatDelay", trigger.repeatDelay);
}

void from_json(const Json& in, DateTrigger& trigger) {
    trigger.schedule = coding::required<DateScheduleType>(in, "schedule");
    trigger.time = coding::required<std::string>(in, "time");
    trigger.days = coding::ifPresent<std::vector<std::int64_t>>(in, "days");
    trigger.overdueAction = coding::required<DateOverdueAction>(in, "overdueAction");
    trigger.repeatType = coding::required<RepeatType>(in, "repeatType");
    trigger.repeatTimes = coding::ifPresent<std::int64_t>(in, "repeatTimes");
    trigger.repeatDelay = coding::ifPresent<std::string>(in, "repeatDelay");
}

}  // namespace qivra
