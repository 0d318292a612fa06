#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <thread>

#include "tests/support/ProcessCpu.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"

namespace qivra::testing {
namespace {

// The waits every desktop test is built on. A wait that spins takes a
// core from the accessibility bus and the programs under test, and on a
// loaded machine their answers then come too late.
class QtTestLoopTest : public ::testing::Test {
protected:
    QtTestApp<QCoreApplication> app;
};

TEST_F(QtTestLoopTest, AWaitSleepsUntilItsConditionOrItsEnd) {
    const double before = cpuSeconds(getpid());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(waitUntil([] { return false; }, 2));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    runQtLoopFor(std::chrono::seconds(1));
    // Spinning uses about three CPU seconds here; sleeping, a few hundredths.
    EXPECT_LT(cpuSeconds(getpid()) - before, 0.5);
}

TEST_F(QtTestLoopTest, AWaitServesEventsAndWorkersMeanwhile) {
    bool fired = false;
    QTimer::singleShot(50, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }, 30));

    // The worker's step hops to this thread, so it ends only if the loop
    // here keeps running while it waits.
    const auto mainThread = std::this_thread::get_id();
    const bool ranOnMain = runBesideQtLoop([&] {
        bool onMain = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] { onMain = std::this_thread::get_id() == mainThread; },
            Qt::BlockingQueuedConnection);
        return onMain;
    });
    EXPECT_TRUE(ranOnMain);
}

}  // namespace
}  // namespace qivra::testing
