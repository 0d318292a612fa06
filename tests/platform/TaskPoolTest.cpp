#include "platform/time/TaskPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::platform {
namespace {

// Forty tasks that each wait a second on a pool four wide: four at a time,
// on four threads, started in the order queued (task i in second i / 4).
TEST(TaskPoolTest, RunsAtMostItsWidthAtOnceOnAsManyThreadsInQueuedOrder) {
    VirtualTimeLoop loop;
    TaskPool pool(loop, 4);
    std::mutex mutex;
    const TimePoint start = loop.now();
    std::vector<double> started(40, -1);
    std::set<std::thread::id> threads;
    std::size_t inside = 0, mostInside = 0;
    for (int i = 0; i < 40; ++i)
        pool.async([&, i] {
            {
                std::lock_guard lock(mutex);
                started[i] = toSeconds(loop.now() - start);
                threads.insert(std::this_thread::get_id());
                mostInside = std::max(mostInside, ++inside);
            }
            loop.sleepFor(seconds(1));
            std::lock_guard lock(mutex);
            --inside;
        });
    loop.runUntilIdle();
    EXPECT_EQ(pool.running(), 4u);
    EXPECT_EQ(pool.waiting(), 36u);

    loop.advanceBy(seconds(10));
    EXPECT_EQ(pool.running(), 0u);
    EXPECT_EQ(pool.waiting(), 0u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(started[i], i / 4) << "task " << i;
    EXPECT_EQ(mostInside, 4u);
    EXPECT_LE(threads.size(), 4u);
}

// The pool goes while tasks wait: those under way end, the waiting ones
// never start, and what they held is let go.
TEST(TaskPoolTest, DestroyingThePoolDropsTheTasksThatHaveNotStarted) {
    VirtualTimeLoop loop;
    std::atomic<int> ran = 0;
    const auto held = std::make_shared<int>(0);
    {
        TaskPool pool(loop, 1);
        for (int i = 0; i < 3; ++i)
            pool.async([&, held] {
                loop.sleepFor(seconds(1));
                ++ran;
            });
        loop.runUntilIdle();
    }
    loop.advanceBy(seconds(5));
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace qivra::platform
