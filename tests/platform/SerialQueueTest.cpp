#include "platform/time/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/sim/VirtualTimeLoop.h"
#include "platform/time/ThreadWorkers.h"

namespace qivra::platform {
namespace {

TEST(SerialQueueTest, RunsTasksOneAtATimeInOrderOffTheMainThread) {
    VirtualTimeLoop loop;
    SerialQueue queue(loop);
    std::vector<int> ran;  // written by one task at a time only
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<bool> onMain = false;
    for (int i = 0; i < 50; ++i)
        queue.async([&, i] {
            if (++running > 1) overlapped = true;
            if (loop.isMainThread()) onMain = true;
            std::this_thread::yield();
            ran.push_back(i);
            --running;
        });
    loop.runUntilIdle();  // the virtual loop waits for the queue's workers
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ran[i], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onMain);
}

TEST(SerialQueueTest, WaitingReturnsAfterEveryEarlierTaskAndDestructionWaitsToo) {
    ThreadWorkers workers;
    std::atomic<int> done = 0;
    {
        SerialQueue queue(workers);
        for (int i = 0; i < 3; ++i)
            queue.async([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++done;
            });
        queue.waitUntilIdle();
        EXPECT_EQ(done.load(), 3);
        queue.async([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++done;
        });
    }
    EXPECT_EQ(done.load(), 4) << "the queue's owner may go only after its last task";
}

}  // namespace
}  // namespace qivra::platform
