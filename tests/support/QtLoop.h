#pragma once

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace qivra::testing {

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
