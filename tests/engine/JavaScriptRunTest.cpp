#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <optional>

#include "platform/qt/QtJavaScriptRuntime.h"
#include "tests/engine/EngineRunFixture.h"
#include "tests/support/QtTestApp.h"

namespace qivra::testing {
namespace {

// The engine with Qt's JavaScript engine in place of the simulated one.
class JavaScriptRunTest : public ::testing::Test,
                          protected EngineSeamsRoot,
                          protected SimulatedEngineSeams {
protected:
    JavaScriptRunTest() : SimulatedEngineSeams(root.path()) {
        javaScriptRuntime = &qtRuntime;
        engine = QVEngine::create(dependencies(keyring, detector));
        loop.runUntilIdle();
    }

    QtTestApp<QCoreApplication> qt;
    platform::QtJavaScriptRuntime qtRuntime;
    std::shared_ptr<QVEngine> engine;
};

TEST_F(JavaScriptRunTest, AnEndlessProgramLeavesTheMainLoopServingAndEndsOnStop) {
    const Action endless{
        EntityID(1), "Loop", "JavaScriptAction", {{"script", AnyCodable("while (true) {}")}}};
    Shortcut shortcut{EntityID(2), "Spin"};
    shortcut.actions.push_back({EntityID(1)});
    std::optional<ExecutionOutcome> outcome;
    engine->executor().execute(shortcut, {endless},
                               [&](const ExecutionOutcome& done) { outcome = done; });
    // (Not runUntilIdle: idle never comes while the program runs.)
    ASSERT_EQ(engine->executor().liveRuns(), 1u);

    // The program runs on its worker: work posted to the main thread is done
    // meanwhile, again and again.
    int served = 0;
    for (int turn = 1; turn <= 3; ++turn) {
        loop.post([&] { ++served; });
        ASSERT_TRUE(loop.runUntil([&] { return served == turn; }, platform::seconds(1)));
    }
    EXPECT_EQ(engine->executor().liveRuns(), 1u);

    const auto stopAt = std::chrono::steady_clock::now();
    engine->stop();
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(1));
    EXPECT_TRUE(outcome->succeeded());  // stopped, not failed
    EXPECT_EQ(engine->executor().liveRuns(), 0u);
}

}  // namespace
}  // namespace qivra::testing
