#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::platform {
namespace {

class TimerTest : public ::testing::Test {
protected:
    double elapsed() const { return toSeconds(loop.now() - VirtualTimeLoop::defaultStart()); }

    VirtualTimeLoop loop;
    std::vector<double> fired;
};

TEST_F(TimerTest, RepeatingTimerFiresEveryIntervalOverTenSeconds) {
    Timer timer(loop);
    timer.startRepeating(seconds(3), [&] { fired.push_back(elapsed()); });
    loop.advanceBy(seconds(10));
    EXPECT_EQ(fired, (std::vector<double>{3, 6, 9}));
    EXPECT_TRUE(timer.isActive());
}

TEST_F(TimerTest, OneShotFiresOnceAndRestartReplacesTheSchedule) {
    Timer timer(loop);
    timer.startOneShot(seconds(0.4), [&] { fired.push_back(elapsed()); });
    loop.advanceBy(seconds(0.1));
    timer.startOneShot(seconds(0.4), [&] { fired.push_back(elapsed()); });
    loop.advanceBy(seconds(2));
    EXPECT_EQ(fired, std::vector<double>{0.5});
    EXPECT_FALSE(timer.isActive());
}

TEST_F(TimerTest, CancelBeforeFiringAndFromInsideTheCallback) {
    Timer timer(loop);
    timer.startOneShot(seconds(1), [&] { fired.push_back(elapsed()); });
    timer.cancel();
    loop.advanceBy(seconds(2));
    EXPECT_TRUE(fired.empty());

    timer.startRepeating(seconds(1), [&] {
        fired.push_back(elapsed());
        if (fired.size() == 2) timer.cancel();
    });
    loop.advanceBy(seconds(10));
    EXPECT_EQ(fired, (std::vector<double>{3, 4}));
    EXPECT_FALSE(timer.isActive());
}

TEST_F(TimerTest, DestroyingATimerCancelsIt) {
    {
        Timer timer(loop);
        timer.startOneShot(seconds(1), [&] { fired.push_back(elapsed()); });
    }
    loop.advanceBy(seconds(2));
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(loop.pendingTasks(), 0u);
}

}  // namespace
}  // namespace qivra::platform
