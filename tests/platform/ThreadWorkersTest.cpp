#include "platform/time/ThreadWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace qivra::platform {
namespace {

// The thread a task ran on, once it has run.
std::thread::id threadOf(ThreadWorkers& workers) {
    std::promise<std::thread::id> ran;
    workers.async([&] { ran.set_value(std::this_thread::get_id()); });
    return ran.get_future().get();
}

TEST(ThreadWorkersTest, AThreadWhoseTaskEndedRunsTheNextOne) {
    ThreadWorkers workers;
    const auto first = threadOf(workers);
    // The thread waits for work once its task has returned; until then a
    // new task gets a thread of its own.
    bool reused = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!reused && std::chrono::steady_clock::now() < deadline)
        reused = threadOf(workers) == first;
    EXPECT_TRUE(reused);
    EXPECT_NE(first, std::this_thread::get_id());
}

TEST(ThreadWorkersTest, TasksRunAtOnceEvenWhileOthersAreBusy) {
    ThreadWorkers workers;
    // Warm threads up, so some wait for work.
    for (int i = 0; i < 3; ++i)
        threadOf(workers);
    // Each task waits for the next one: only if all run at once do they end.
    constexpr int tasks = 6;
    std::promise<void> started[tasks];
    std::shared_future<void> hasStarted[tasks];
    for (int i = 0; i < tasks; ++i)
        hasStarted[i] = started[i].get_future().share();
    std::atomic<int> ended = 0;
    for (int i = 0; i < tasks; ++i)
        workers.async([&, i] {
            started[i].set_value();
            if (i + 1 < tasks) hasStarted[i + 1].wait();
            ++ended;
        });
    for (const auto& task : hasStarted)
        EXPECT_EQ(task.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    workers.shutdown();
    while (!workers.allFinished())
        std::this_thread::yield();
    EXPECT_EQ(ended.load(), tasks);
}

// Whoever waits for the workers to end sleeps until told: each worker that
// ends after shutdown says so once its end is visible to allFinished().
TEST(ThreadWorkersTest, ShutdownTellsOfEachWorkerAsItEnds) {
    ThreadWorkers workers;
    std::promise<void> release;
    std::promise<void> started;
    workers.async([&, held = release.get_future().share()] {
        started.set_value();
        held.wait();
    });
    started.get_future().wait();
    std::promise<bool> told;
    std::atomic<int> tellings = 0;
    workers.shutdown([&] {
        if (tellings++ == 0) told.set_value(workers.allFinished());
    });
    EXPECT_FALSE(workers.allFinished());
    release.set_value();
    auto answer = told.get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(answer.get());
    EXPECT_EQ(tellings.load(), 1);
}

}  // namespace
}  // namespace qivra::platform
