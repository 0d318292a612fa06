#include "platform/linux/AtspiContextThread.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace qivra::platform {
namespace {

using namespace std::chrono_literals;

TEST(AtspiContextThread, RunsEveryCallOnItsOneThreadInTheOrderTheyCame) {
    const auto context = AtspiContextThread::start({});
    const auto own = context->call([] { return std::this_thread::get_id(); });
    EXPECT_NE(own, std::this_thread::get_id());
    std::vector<int> order;
    std::vector<std::thread> callers;
    std::atomic<int> started = 0;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&, i] {
            ++started;
            for (int step = 0; step < 50; ++step)
                context->call([&, i] {
                    EXPECT_EQ(std::this_thread::get_id(), own);
                    order.push_back(i);  // unguarded: only the thread touches it
                });
        });
    for (auto& caller : callers)
        caller.join();
    EXPECT_EQ(order.size(), 200u);
    // A call made on the thread itself runs inline instead of waiting for itself.
    EXPECT_EQ(context->call([&] { return context->call([] { return 7; }); }), 7);
}

TEST(AtspiContextThread, AnAskWhileACallIsUnderWayIsRefusedWithoutWaiting) {
    const auto context = AtspiContextThread::start({});
    std::promise<void> entered, leave;
    auto left = leave.get_future().share();
    std::thread slow([&] {
        context->call([&] {
            entered.set_value();
            left.wait();
        });
    });
    entered.get_future().wait();
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(context->callIfFree([] { return 1; }), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 100ms);
    leave.set_value();
    slow.join();
    // The caller has its answer a moment before the thread has put the call
    // away; from then on the thread is free.
    std::optional<int> again;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!(again = context->callIfFree([] { return 2; })) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(again, 2) << "free again once the call ended";
}

TEST(AtspiContextThread, RunsTheIdleWorkBetweenCallsAndWhatIsReleasedAfterTheEnd) {
    std::atomic<int> idled = 0;
    const auto context = AtspiContextThread::start([&] { ++idled; });
    context->call([] {});
    EXPECT_GE(idled.load(), 1) << "the bus are handled before a call";
    std::atomic<bool> released = false;
    context->release([&] { released = true; });
    context->stop();
    EXPECT_TRUE(released) << "what was queued before the end still runs";
    bool late = false;
    context->release([&] { late = true; });
    EXPECT_TRUE(late) << "after the end, on the releasing thread";
}

// Between calls the thread sleeps on its GLib context: what becomes ready
// there is handled at once, without a call and without a timer, and a
// quiet bus leaves the thread asleep, free for the main thread's asks.
TEST(AtspiContextThread, SleepsOnItsContextUntilASourceIsReadyOrACallComes) {
    std::atomic<int> idled = 0;
    const auto context = AtspiContextThread::start([&] { ++idled; });
    GMainContext* bus = g_main_context_new();
    context->call([&] { context->waitOn(bus); });
    g_main_context_unref(bus);  // the thread holds it now

    const int settled = idled.load();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(idled.load(), settled) << "nothing wakes a thread whose bus is quiet";
    EXPECT_EQ(context->callIfFree([] { return 3; }), 3) << "asleep is free";

    std::promise<std::thread::id> dispatched;
    GSource* ready = g_idle_source_new();
    g_source_set_callback(
        ready,
        [](gpointer promise) {
            static_cast<std::promise<std::thread::id>*>(promise)->set_value(
                std::this_thread::get_id());
            return G_SOURCE_REMOVE;
        },
        &dispatched, nullptr);
    g_source_attach(ready, bus);  // from this thread: GLib wakes the sleeper
    g_source_unref(ready);
    auto answer = dispatched.get_future();
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready) << "a ready source wakes it";
    EXPECT_EQ(answer.get(), context->call([] { return std::this_thread::get_id(); }));
    EXPECT_GT(idled.load(), settled) << "the idle work follows what came";
    context->call([&] { context->waitOn(nullptr); });
    context->stop();
}

}  // namespace
}  // namespace qivra::platform
