#include "platform/linux/ShortTimeSlice.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/utsname.h>

#include <cstdio>
#include <thread>

namespace qivra::platform {
namespace {

using std::chrono::microseconds;

// Custom time slices came with Linux 6.12.
bool kernelTakesSlices() {
    utsname name{};
    int major = 0, minor = 0;
    return uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &major, &minor) == 2 &&
           (major > 6 || (major == 6 && minor >= 12));
}

TEST(ShortTimeSlice, ShortensTheCallingThreadsSliceAloneUntilItAsksForTheDefault) {
    const microseconds before = currentTimeSlice();
    const int nice = getpriority(PRIO_PROCESS, 0);
    microseconds slice{}, clamped{}, restored{};
    int niceThere = 0;
    std::thread([&] {
        requestShortTimeSlice(microseconds(200));
        slice = currentTimeSlice();
        niceThere = getpriority(PRIO_PROCESS, 0);
        // Below what the kernel accepts: the shortest it does.
        requestShortTimeSlice(microseconds(1));
        clamped = currentTimeSlice();
        restoreDefaultTimeSlice();
        restored = currentTimeSlice();
    }).join();

    EXPECT_EQ(niceThere, nice);
    EXPECT_EQ(currentTimeSlice(), before);
    if (!kernelTakesSlices()) {
        EXPECT_NE(slice, microseconds(200));
        return;
    }
    EXPECT_EQ(slice, microseconds(200));
    EXPECT_EQ(clamped, microseconds(100));
    EXPECT_NE(before, microseconds(200));
    EXPECT_EQ(restored, before);
}

}  // namespace
}  // namespace qivra::platform
