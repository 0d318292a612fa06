#include "platform/qt/QtEventLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <vector>

#include "platform/time/Timer.h"
#include "tests/support/QtTestApp.h"

namespace qivra::platform {
namespace {

class QtEventLoopTest : public ::testing::Test {
protected:
    using App = testing::QtTestApp<QCoreApplication>;
    static void spinUntil(const std::function<bool()>& done) { App::spinUntil(done); }

    App app;
    QtEventLoop loop;
};

TEST_F(QtEventLoopTest, DelayedWorkRunsInTimeOrderAndCancelledWorkNever) {
    std::vector<int> ran;
    loop.postAfter(seconds(0.03), [&] { ran.push_back(3); });
    const TaskId cancelled = loop.postAfter(seconds(0.02), [&] { ran.push_back(99); });
    loop.postAfter(seconds(0.01), [&] { ran.push_back(1); });
    loop.post([&] { ran.push_back(0); });
    EXPECT_TRUE(loop.cancel(cancelled));
    spinUntil([&] { return ran.size() == 3; });
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(loop.cancel(cancelled));
}

TEST_F(QtEventLoopTest, WorkerRunsWorkOnTheMainThreadAndWaitsForIt) {
    std::atomic<bool> onMain = false;
    std::atomic<int> result = 0;
    loop.async([&] {
        result = loop.callOnMain([&] {
            onMain = loop.isMainThread();
            return 5;
        });
    });
    spinUntil([&] { return result == 5; });
    EXPECT_TRUE(onMain);
}

TEST_F(QtEventLoopTest, FinishingWorkersWakesSleepersAndServesTheMainThreadUntilAllEnd) {
    std::atomic<bool> slept = false, served = false;
    loop.async([&] { slept = !loop.sleepFor(seconds(3600)); });
    loop.async([&] { loop.runOnMainAndWait([&] { served = true; }); });
    loop.finishWorkers();
    EXPECT_TRUE(slept) << "the sleep was cut short";
    EXPECT_TRUE(served);
}

TEST_F(QtEventLoopTest, RunOnMainAndWaitFromTheMainThreadRunsInline) {
    bool ran = false;
    loop.runOnMainAndWait([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(QtEventLoopTest, PostAfterFromAWorkerFiresOnTheMainThread) {
    std::atomic<bool> firedOnMain = false;
    loop.async([&] { loop.postAfter(seconds(0.01), [&] { firedOnMain = loop.isMainThread(); }); });
    spinUntil([&] { return firedOnMain.load(); });
}

TEST_F(QtEventLoopTest, RepeatingTimerKeepsFiring) {
    Timer timer(loop);
    int count = 0;
    timer.startRepeating(seconds(0.005), [&] {
        if (++count == 3) timer.cancel();
    });
    spinUntil([&] { return count == 3; });
    EXPECT_FALSE(timer.isActive());
}

TEST_F(QtEventLoopTest, SleepIsCutShortByStop) {
    std::stop_source stop;
    std::atomic<int> outcome = -1;
    loop.async([&] { outcome = loop.sleepFor(std::chrono::hours(1), stop.get_token()) ? 1 : 0; });
    stop.request_stop();
    spinUntil([&] { return outcome != -1; });
    EXPECT_EQ(outcome, 0);
}

}  // namespace
}  // namespace qivra::platform
