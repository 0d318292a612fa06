#include "platform/linux/ShortTimeSlice.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace qivra::platform {

namespace {

// The kernel's struct sched_attr (its first version, 48 bytes), named apart
// from the one newer C libraries declare.
struct SchedulerAttributes {
    std::uint32_t size = sizeof(SchedulerAttributes);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    // For the fair policies: the time slice, in nanoseconds.
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};
static_assert(sizeof(SchedulerAttributes) == 48);

std::optional<SchedulerAttributes> currentAttributes() {
    SchedulerAttributes attributes;
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0) return std::nullopt;
    return attributes;
}

// Zero asks for the default slice.
void setTimeSlice(std::chrono::nanoseconds slice) {
    auto attributes = currentAttributes();
    // Real-time and deadline threads are scheduled otherwise; leave them.
    if (!attributes || (attributes->policy != SCHED_OTHER && attributes->policy != SCHED_BATCH))
        return;
    attributes->size = sizeof *attributes;
    attributes->flags = 0;
    attributes->runtime = static_cast<std::uint64_t>(slice.count());
    syscall(SYS_sched_setattr, 0, &*attributes, 0);
}

}  // namespace

void requestShortTimeSlice(std::chrono::microseconds slice) {
    setTimeSlice(
        std::clamp(slice, std::chrono::microseconds(100), std::chrono::microseconds(100'000)));
}

void restoreDefaultTimeSlice() {
    setTimeSlice({});
}

std::chrono::microseconds currentTimeSlice() {
    const auto attributes = currentAttributes();
    if (!attributes) return {};
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::nanoseconds(attributes->runtime));
}

}  // namespace qivra::platform
