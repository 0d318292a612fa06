// How long the main thread is held while the observation centre polls a busy
// application, against the same main thread with nothing polling, in the
// same run. Another thread asks the main thread for an answer every 2 ms
// and records how long each answer takes; the busy application is our controls program
// (tests/support/ ControlsApp.cpp) stopped for 600 ms of every 800, so that calls made to it
// while it ran wait out AT-SPI's time-out once it stops (a poll that finds it stopped asks it
// nothing). Besides the centre's own polls, the main thread asks the accessibility status
// every 50 ms, as the menus and manual runs do. Prints p50, p99 and the longest stall of both
// phases; the goal is a p99 stall within 5 ms while polling. Runs under scripts/desktop-session.
#include <signal.h>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/ControlsSaveButton.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/LinuxObservation.h"

namespace {

using namespace qivra;
using namespace std::chrono_literals;

constexpr auto tick = 2ms;
constexpr auto phase = 6s;
constexpr auto statusInterval = 50ms;
constexpr double goalMs = 5;

struct Stalls {
    double p50 = 0, p99 = 0, longest = 0;
    std::size_t ticks = 0;
};

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// Runs the main loop for `phase` and asks `status` (when given) every
// `statusInterval`, while another thread asks the main thread for an answer
// every `tick`: the stalls are how long each answer took. Asked at even
// times, a long stall counts as often as it lasts.
template <class Status>
Stalls measure(Status status) {
    using Clock = std::chrono::steady_clock;
    QObject receiver;
    std::mutex lock;
    std::vector<double> late;
    std::atomic<bool> asking = true;
    std::thread prober([&] {
        while (asking) {
            const auto asked = Clock::now();
            QMetaObject::invokeMethod(
                &receiver,
                [&, asked] {
                    const std::lock_guard guard(lock);
                    late.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_until(asked + tick);
        }
    });
    QTimer asker;
    QObject::connect(&asker, &QTimer::timeout, [&] { status(); });
    asker.start(statusInterval);
    const auto end = Clock::now() + phase;
    while (Clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    asking = false;
    prober.join();
    // The answers still queued arrive now, late as they are.
    QCoreApplication::processEvents();
    const std::lock_guard guard(lock);
    return {percentile(late, 0.5), percentile(late, 0.99), percentile(late, 1.0), late.size()};
}

void print(const char* name, const Stalls& stalls) {
    std::printf("%-34s p50 %6.2f ms  p99 %7.2f ms  longest %7.2f ms  (%zu answers)\n", name,
                stalls.p50, stalls.p99, stalls.longest, stalls.ticks);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bench::ControlsDesktop controlsDesktop({"0", "0", "bench-secret"});
    if (!controlsDesktop.ready()) return 1;
    const testing::ChildProcess& controls = *controlsDesktop.controls;
    const auto save = bench::saveButtonOf(controlsDesktop);
    if (!save) return 1;
    testing::LinuxObservation desktop(controlsDesktop.folder.path());
    desktop.pointer.post({platform::PointerEvent::Kind::move,
                          {static_cast<double>(save->x), static_cast<double>(save->y)}});
    auto& accessibility = desktop.accessibility;
    const auto askStatus = [&] { (void)accessibility.status(); };

    const Stalls idle = measure(askStatus);

    // The busy application: stopped most of the time, as one computing on its
    // main thread answers nothing for long spells.
    std::atomic<bool> busy = true;
    std::thread stopper([&] {
        while (busy) {
            ::kill(controls.pid(), SIGSTOP);
            std::this_thread::sleep_for(600ms);
            ::kill(controls.pid(), SIGCONT);
            std::this_thread::sleep_for(200ms);
        }
    });
    desktop.centre.start();
    const int pollsBefore = desktop.centre.pollsCompleted();
    const Stalls polling = measure(askStatus);
    desktop.centre.stop();
    busy = false;
    stopper.join();
    ::kill(controls.pid(), SIGCONT);

    print("idle main thread:", idle);
    print("observing a busy application:", polling);
    std::printf("polls completed while observing: %d\n",
                desktop.centre.pollsCompleted() - pollsBefore);
    std::printf("p99 stall while observing: %.2f ms (goal: within %.0f ms; idle %.2f ms)\n",
                polling.p99, goalMs, idle.p99);
    return 0;
}
