#include "mcp/MCPToolScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qivra::mcp {
namespace {

// Shared state of injected work: how many calls run, the most that ran at
// once, the order they started in, and a gate that holds them.
class Work {
public:
    std::function<void()> item(int id, bool holdAtGate = true) {
        return [this, id, holdAtGate] {
            std::unique_lock lock(mutex_);
            ++running_;
            peak_ = std::max(peak_, running_);
            started_.push_back(id);
            changed_.notify_all();
            if (holdAtGate) changed_.wait(lock, [&] { return released_ > 0; });
            if (holdAtGate) --released_;
            --running_;
            finished_.push_back(id);
            changed_.notify_all();
        };
    }
    void release(int count) {
        std::lock_guard lock(mutex_);
        released_ += count;
        changed_.notify_all();
    }
    // Waits (at most 10 s, a safety net only) until `done` holds; a test
    // that expects it never to hold gives a shorter time.
    bool waitUntil(const std::function<bool()>& done, double seconds = 10) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), done);
    }
    int running() const { return running_; }
    int peak() const { return peak_; }
    const std::vector<int>& started() const { return started_; }
    const std::vector<int>& finished() const { return finished_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    int peak_ = 0;
    int released_ = 0;
    std::vector<int> started_;
    std::vector<int> finished_;
};

TEST(MCPToolScheduler, runsFiveConcurrentCallsFourAtATime) {
    Work work;
    MCPToolScheduler scheduler;
    for (int id = 0; id < 5; ++id)
        scheduler.submit("screenshot", work.item(id));
    ASSERT_TRUE(work.waitUntil([&] { return work.running() == 4; }));
    EXPECT_EQ(work.started().size(), 4u);  // the fifth waits for a slot
    work.release(1);                       // one call ends: the fifth takes its slot
    ASSERT_TRUE(work.waitUntil([&] { return work.started().size() == 5; }));
    EXPECT_EQ(work.started().back(), 4);
    work.release(4);
    ASSERT_TRUE(work.waitUntil([&] { return work.finished().size() == 5; }));
    EXPECT_EQ(work.peak(), 4);
}

TEST(MCPToolScheduler, actuationCallsRunOneAtATimeInSubmissionOrder) {
    Work work;
    MCPToolScheduler scheduler;
    const char* tools[] = {"type_text", "click", "qivra_run_shortcut", "type_text",
                           "set_clipboard"};
    for (int id = 0; id < 20; ++id)
        scheduler.submit(tools[id % 5], work.item(id, false));
    ASSERT_TRUE(work.waitUntil([&] { return work.finished().size() == 20; }));
    EXPECT_EQ(work.peak(), 1);
    std::vector<int> expected(20);
    for (int id = 0; id < 20; ++id)
        expected[id] = id;
    EXPECT_EQ(work.started(), expected);
    EXPECT_EQ(work.finished(), expected);
}

TEST(MCPToolScheduler, anActuationCallTakesNoConcurrentSlot) {
    Work work;
    MCPToolScheduler scheduler;
    // Read-only product tools and unknown names go to the concurrent queue.
    scheduler.submit("read_screen", work.item(0));
    scheduler.submit("qivra_list_shortcuts", work.item(1));
    scheduler.submit("no_such_tool", work.item(2));
    scheduler.submit("wait_until", work.item(3));
    ASSERT_TRUE(work.waitUntil([&] { return work.running() == 4; }));
    scheduler.submit("click", work.item(4, false));
    ASSERT_TRUE(work.waitUntil([&] { return !work.finished().empty(); }));
    EXPECT_EQ(work.finished(), std::vector<int>{4});
    EXPECT_EQ(work.peak(), 5);
    work.release(4);
    ASSERT_TRUE(work.waitUntil([&] { return work.finished().size() == 5; }));
}

// A runner that keeps the calls offered while it is willing, to run them
// when the test says.
class KeepingRunner final : public MCPToolScheduler::Runner {
public:
    bool canTakeCall() const override { return willing; }
    void takeCall(std::function<void()> call) override { kept.push_back(std::move(call)); }

    bool willing = true;
    std::vector<std::function<void()>> kept;
};

TEST(MCPToolScheduler, aKeptActuationCallHoldsTheSerialQueueUntilItHasRun) {
    Work work;
    KeepingRunner runner;
    MCPToolScheduler scheduler;
    scheduler.useRunner(&runner);
    scheduler.submit("click", work.item(0, false));
    ASSERT_EQ(runner.kept.size(), 1u);
    runner.willing = false;
    scheduler.submit("type_text", work.item(1, false));
    // The worker may not start the later call before the kept one.
    EXPECT_FALSE(work.waitUntil([&] { return !work.started().empty(); }, 0.2));
    runner.kept[0]();
    ASSERT_TRUE(work.waitUntil([&] { return work.finished().size() == 2; }));
    EXPECT_EQ(work.started(), (std::vector<int>{0, 1}));
    EXPECT_EQ(work.peak(), 1);
}

TEST(MCPToolScheduler, aKeptCallTakesOneOfTheFourConcurrentSlots) {
    Work work;
    KeepingRunner runner;
    MCPToolScheduler scheduler;
    scheduler.useRunner(&runner);
    scheduler.submit("screenshot", work.item(0));
    ASSERT_EQ(runner.kept.size(), 1u);
    runner.willing = false;
    for (int id = 1; id < 5; ++id)
        scheduler.submit("screenshot", work.item(id));
    ASSERT_TRUE(work.waitUntil([&] { return work.running() == 3; }));
    EXPECT_FALSE(work.waitUntil([&] { return work.running() > 3; }, 0.2));
    // The kept call runs here; when it ends, the waiting fifth call starts.
    std::thread keeper(runner.kept[0]);
    ASSERT_TRUE(work.waitUntil([&] { return work.running() == 4; }));
    work.release(1);
    ASSERT_TRUE(work.waitUntil([&] { return work.started().size() == 5; }));
    work.release(4);
    ASSERT_TRUE(work.waitUntil([&] { return work.finished().size() == 5; }));
    keeper.join();
    EXPECT_EQ(work.peak(), 4);
}

TEST(MCPToolScheduler, aBusyQueueOrAnUnwillingRunnerLeavesTheCallToTheWorkers) {
    Work work;
    KeepingRunner runner;
    runner.willing = false;
    MCPToolScheduler scheduler;
    scheduler.useRunner(&runner);
    scheduler.submit("click", work.item(0));
    ASSERT_TRUE(work.waitUntil([&] { return work.running() == 1; }));
    runner.willing = true;
    scheduler.submit("click", work.item(1));  // the serial queue is busy
    EXPECT_TRUE(runner.kept.empty());
    work.release(2);
    ASSERT_TRUE(work.waitUntil([&] { return work.finished().size() == 2; }));
    EXPECT_EQ(work.finished(), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace qivra::mcp
