#include "platform/time/TaskQueue.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace qivra::mcp {
namespace {

using namespace std::chrono_literals;

// The threads of this process named `name` now.
int threadsNamed(const std::string& name) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        count += comm == name;
    }
    return count;
}

bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A queue holds no thread until work comes, and none again once its workers
// have been idle for the idle time; work after that starts a worker anew.
TEST(TaskQueue, StartsWorkersWithWorkAndEndsThemWhenIdle) {
    TaskQueue queue("qivra.test.idleq", 3, 50ms);
    EXPECT_EQ(threadsNamed("test.idleq"), 0) << "no thread before work";

    std::promise<std::string> ranOn;
    queue.async([&] {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        ranOn.set_value(name);
    });
    EXPECT_EQ(ranOn.get_future().get(), "test.idleq") << "named after its label";
    EXPECT_TRUE(eventually([] { return threadsNamed("test.idleq") == 0; }))
        << "the idle worker ends";

    // Five items that wait: three run at once, on three workers.
    std::atomic<int> started = 0, ran = 0;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    for (int i = 0; i < 5; ++i)
        queue.async([&, released] {
            ++started;
            released.wait();
            ++ran;
        });
    EXPECT_TRUE(eventually([&] { return started == 3; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(started, 3) << "no more at once than the width";
    EXPECT_EQ(threadsNamed("test.idleq"), 3);
    release.set_value();
    EXPECT_TRUE(eventually([&] { return ran == 5; }));
}

// A serial queue keeps its order across a worker's end and the next start,
// and the destructor runs what is still queued.
TEST(TaskQueue, SerialOrderHoldsAcrossIdleEndsAndTheDestructorDrains) {
    std::vector<int> order;
    {
        TaskQueue queue("qivra.test.serial", 1, 20ms);
        for (int i = 0; i < 3; ++i)
            queue.async([&order, i] { order.push_back(i); });
        ASSERT_TRUE(queue.sync(10s));
        ASSERT_TRUE(eventually([] { return threadsNamed("test.serial") == 0; }));
        queue.async([&] {
            std::this_thread::sleep_for(20ms);
            order.push_back(3);
        });
        for (int i = 4; i < 50; ++i)
            queue.async([&order, i] { order.push_back(i); });
    }
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

// Work queued while every slot is claimed waits for the slot, even past the
// idle time, and runs once it is released.
TEST(TaskQueue, WorkWaitingForAClaimedSlotOutlastsTheIdleTime) {
    TaskQueue queue("qivra.test.slots", 1, 20ms);
    ASSERT_TRUE(queue.claimIdleSlot());
    std::atomic<bool> ran = false;
    queue.async([&] { ran = true; });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(ran);
    queue.releaseSlot();
    EXPECT_TRUE(eventually([&] { return ran.load(); }));
}

}  // namespace
}  // namespace qivra::mcp
