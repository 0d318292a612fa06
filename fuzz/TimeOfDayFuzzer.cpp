// A date launcher's time text comes from stored files and imports: whatever
// it holds, reading it and computing the next occurrence must never crash,
// and an occurrence found must lie after the moment it was computed from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/NextFireDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes pick the schedule and one day; the rest is the time.
    qivra::DateTrigger trigger;
    trigger.schedule = static_cast<qivra::DateScheduleType>(data[0] % 3);
    trigger.days = std::vector<std::int64_t>{static_cast<std::int8_t>(data[1])};
    trigger.time.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    (void)qivra::readTimeOfDay(trigger.time);
    const qivra::platform::DateSettings zone{"en_US", "Europe/Berlin", true};
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
    if (const auto next = qivra::nextFireDate(trigger, now, zone); next && *next <= now)
        std::abort();
    return 0;
}
