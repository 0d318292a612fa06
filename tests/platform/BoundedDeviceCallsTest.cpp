#include "platform/linux/BoundedDeviceCalls.h"

#include <gtest/gtest.h>

#include <future>

#include "tests/support/ProcessThreads.h"

namespace qivra::platform {
namespace {

using namespace std::chrono_literals;

// No thread waits while nothing is asked; a call that answers in time gives
// its answer and its thread ends with it.
TEST(BoundedDeviceCalls, ACallHasAThreadOnlyWhileItRuns) {
    const long idle = testing::processThreadCount();
    BoundedDeviceCalls calls(10s);
    EXPECT_EQ(testing::processThreadCount(), idle);
    for (const int asked : {1, 2}) {
        EXPECT_EQ(calls.run<int>([asked] { return asked * 10; }), asked * 10);
        EXPECT_TRUE(testing::threadsComeTo(idle)) << "call " << asked;
    }
}

// A call stuck on its device gives nothing once the answer time is out, a
// call made while it runs gives nothing at once, and once it ends the next
// call answers; the object may go while a call is stuck.
TEST(BoundedDeviceCalls, AStuckCallGivesNothingAndHoldsNoCallerOrOwner) {
    const long idle = testing::processThreadCount();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    {
        BoundedDeviceCalls calls(300ms);
        EXPECT_EQ(calls.run<int>([released] {
            released.wait();
            return 1;
        }),
                  std::nullopt);
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(calls.run<int>([] { return 2; }), std::nullopt);
        EXPECT_LT(std::chrono::steady_clock::now() - before, 300ms) << "no wait behind it";
        release.set_value();
        ASSERT_TRUE(testing::threadsComeTo(idle));
        EXPECT_EQ(calls.run<int>([] { return 3; }), 3);

        std::promise<void> releaseLast;
        std::shared_future<void> lastReleased = releaseLast.get_future().share();
        EXPECT_EQ(calls.run<int>([lastReleased] {
            lastReleased.wait();
            return 4;
        }),
                  std::nullopt);
        releaseLast.set_value();
    }  // gone while its last call may still run
    EXPECT_TRUE(testing::threadsComeTo(idle));
}

}  // namespace
}  // namespace qivra::platform
