#include "platform/sim/VirtualTimeLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace qivra::platform {
namespace {

using std::chrono::milliseconds;

class VirtualTimeLoopTest : public ::testing::Test {
protected:
    double elapsed() const { return toSeconds(loop.now() - VirtualTimeLoop::defaultStart()); }

    VirtualTimeLoop loop;
    std::vector<std::string> ran;
};

TEST_F(VirtualTimeLoopTest, RunsDelayedWorkInTimeOrderWithTiesInPostingOrder) {
    loop.postAfter(seconds(0.3), [&] { ran.push_back("c@0.3"); });
    loop.postAfter(seconds(0.1), [&] { ran.push_back("a@0.1"); });
    loop.postAfter(seconds(0.3), [&] { ran.push_back("d@0.3"); });
    loop.postAfter(seconds(0.1), [&] { ran.push_back("b@0.1"); });
    loop.post([&] { ran.push_back("now"); });

    loop.advanceBy(seconds(0.2));
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "a@0.1", "b@0.1"}));
    EXPECT_DOUBLE_EQ(elapsed(), 0.2);

    loop.advanceBy(seconds(1));
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "a@0.1", "b@0.1", "c@0.3", "d@0.3"}));
    EXPECT_DOUBLE_EQ(elapsed(), 1.2);
}

TEST_F(VirtualTimeLoopTest, WorkPostedWhileRunningFallsDueRelativeToItsOwnPostTime) {
    loop.postAfter(seconds(1), [&] {
        ran.push_back("first@" + std::to_string(elapsed()));
        loop.postAfter(seconds(0.5), [&] { ran.push_back("second@" + std::to_string(elapsed())); });
    });
    loop.advanceBy(seconds(5));
    EXPECT_EQ(ran, (std::vector<std::string>{"first@1.000000", "second@1.500000"}));
}

TEST_F(VirtualTimeLoopTest, CancelBeforeFiringStopsTheTaskAndAfterFiringReportsFalse) {
    const TaskId early = loop.postAfter(seconds(1), [&] { ran.push_back("early"); });
    const TaskId late = loop.postAfter(seconds(2), [&] { ran.push_back("late"); });
    EXPECT_TRUE(loop.cancel(late));
    EXPECT_FALSE(loop.cancel(late));
    loop.advanceBy(seconds(3));
    EXPECT_EQ(ran, std::vector<std::string>{"early"});
    EXPECT_FALSE(loop.cancel(early));
    EXPECT_EQ(loop.pendingTasks(), 0u);
}

TEST_F(VirtualTimeLoopTest, WorkerSleepsOnVirtualTime) {
    std::vector<double> wakes;
    loop.async([&] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(loop.sleepFor(seconds(0.5)));
            const double at = elapsed();
            loop.runOnMainAndWait([&] { wakes.push_back(at); });
        }
    });
    loop.advanceBy(seconds(10));
    EXPECT_EQ(wakes, (std::vector<double>{0.5, 1.0, 1.5}));
}

TEST_F(VirtualTimeLoopTest, WorkerRunsWorkOnTheMainThreadAndWaitsForIt) {
    std::atomic<bool> ranOnMain = false;
    int result = 0;
    loop.async([&] {
        result = loop.callOnMain([&] {
            ranOnMain = loop.isMainThread();
            return 42;
        });
    });
    loop.runUntilIdle();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(result, 42);
}

TEST_F(VirtualTimeLoopTest, RunOnMainAndWaitFromTheMainThreadRunsInlineWithoutDeadlock) {
    bool ran = false;
    loop.runOnMainAndWait([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(loop.callOnMain([] { return 7; }), 7);
}

TEST_F(VirtualTimeLoopTest, RunOnMainRunsInlineOnTheMainThreadAndFromAWorkerOnTheMainThread) {
    bool inline_ = false;
    loop.runOnMain([&] { inline_ = true; });
    EXPECT_TRUE(inline_);

    std::atomic<bool> ran = false, ranOnMain = false;
    loop.async([&] {
        loop.runOnMain([&] {
            ranOnMain = loop.isMainThread();
            ran = true;
        });
    });
    loop.runUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnMain) << "a worker's task is posted, not run on the worker";
}

TEST_F(VirtualTimeLoopTest, ExceptionOnTheMainThreadReachesTheWaitingWorker) {
    std::string caught;
    loop.async([&] {
        try {
            loop.runOnMainAndWait([] { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    });
    loop.runUntilIdle();
    EXPECT_EQ(caught, "boom");
}

TEST_F(VirtualTimeLoopTest, StopWakesASleeperEarly) {
    std::stop_source stop;
    std::atomic<int> outcome = -1;
    loop.async([&] { outcome = loop.sleepFor(seconds(60), stop.get_token()) ? 1 : 0; });
    loop.advanceBy(seconds(1));
    EXPECT_EQ(outcome, -1);
    stop.request_stop();
    loop.runUntilIdle();
    EXPECT_EQ(outcome, 0);
    EXPECT_DOUBLE_EQ(elapsed(), 1.0);
}

TEST_F(VirtualTimeLoopTest, RunUntilStopsAtTheConditionOrTheLimit) {
    int ticks = 0;
    std::function<void()> tick = [&] {
        ++ticks;
        loop.postAfter(seconds(1), tick);
    };
    loop.postAfter(seconds(1), tick);
    EXPECT_TRUE(loop.runUntil([&] { return ticks == 3; }, seconds(100)));
    EXPECT_DOUBLE_EQ(elapsed(), 3.0);
    EXPECT_FALSE(loop.runUntil([] { return false; }, seconds(2.5)));
    EXPECT_DOUBLE_EQ(elapsed(), 5.5);
    EXPECT_EQ(ticks, 5);
}

TEST_F(VirtualTimeLoopTest, DestructionEndsSleepingWorkers) {
    std::atomic<bool> woke = false;
    {
        VirtualTimeLoop local;
        local.async([&] { woke = !local.sleepFor(seconds(3600)); });
        local.runUntilIdle();
    }
    EXPECT_TRUE(woke);
}

TEST_F(VirtualTimeLoopTest, SleepingOnTheMainThreadIsRefused) {
    EXPECT_THROW(loop.sleepFor(seconds(1)), std::logic_error);
}

}  // namespace
}  // namespace qivra::platform
