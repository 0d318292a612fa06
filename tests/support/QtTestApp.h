#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace qivra::testing {

// The Qt application object (QCoreApplication, QGuiApplication or
// QApplication) of one test.
template <class App>
class QtTestApp {
public:
    QtTestApp() : app_(argc_, argv_) {}

    // Runs Qt's loop until `done` holds, failing the test after 30 real
    // seconds (a loaded machine is slow; a pass returns at once).
    static void spinUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

private:
    int argc_ = 1;
    char name_[8] = "tests";
    char* argv_[2] = {name_, nullptr};
    App app_;
};

// Runs Qt's loop until `done` holds or `seconds` real seconds pass;
// answers whether it held.
inline bool waitUntil(const std::function<bool()>& done, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
    std::thread worker([&] {
        result.emplace(work());
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    return std::move(*result);
}

}  // namespace qivra::testing
