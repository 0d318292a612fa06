#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace qivra::testing {

// Runs Qt's loop once on the main thread: handles what is pending, or
// sleeps until something arrives or `bound` passes. A wait built on
// processEvents(…, ms) instead spins, since that returns at once when
// nothing is pending, and a spinning test starves the accessibility bus
// and the other programs it is waiting for.
inline void waitForEvents(std::chrono::milliseconds bound = std::chrono::milliseconds(10)) {
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(bound);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Runs Qt's loop for `span`, so windows of this process keep answering.
inline void runQtLoopFor(std::chrono::milliseconds span) {
    using std::chrono::milliseconds;
    const auto end = std::chrono::steady_clock::now() + span;
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now())
        waitForEvents(std::min(std::chrono::ceil<milliseconds>(end - now), milliseconds(10)));
}

// Runs Qt's loop until `done` holds or `seconds` real seconds pass;
// answers whether it held.
inline bool waitUntil(const std::function<bool()>& done, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        waitForEvents();
    }
    return done();
}

// Runs `work` on a thread of its own, as the engine runs a plugin on a
// worker, while Qt's loop runs here for the steps it hops to the main
// thread; answers what it returned.
template <class F>
auto runBesideQtLoop(F work) {
    std::optional<decltype(work())> result;
    std::atomic<bool> done = false;
    QAbstractEventDispatcher* const loop = QAbstractEventDispatcher::instance();
    std::thread worker([&] {
        result.emplace(work());
        done = true;
        loop->wakeUp();
    });
    while (!done)
        waitForEvents();
    worker.join();
    return std::move(*result);
}

}  // namespace qivra::testing
