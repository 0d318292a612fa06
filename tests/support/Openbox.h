#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace qivra::testing {

// openbox on the current X display, started for one test and ended with it.
// The constructor waits, up to `seconds`, until openbox has announced itself
// as the window manager, so windows mapped next are managed and focused. An
// openbox that ends before that (a busy server can refuse its first
// connection) is started again.
class Openbox {
public:
    explicit Openbox(int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!(ready_ = managing()) && std::chrono::steady_clock::now() < deadline) {
            if (!openbox_ || !openbox_->running())
                openbox_ = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"});
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Whether openbox manages the screen.
    bool ready() const { return ready_; }

    // Openbox (3.6) can leave events it has already read unhandled until the
    // next one arrives, a window's map request among them: on a desktop the
    // pointer and the panels' clocks bring one soon, on a test's quiet
    // display nothing may. A change to a root window property it watches is
    // such an event. For waits on openbox that found it idle.
    static void wake() {
        std::system("xprop -root -f _QIVRA_TEST_WAKE 32c -set _QIVRA_TEST_WAKE 1 >/dev/null 2>&1");
    }
    // `done`, asked after a wake: a condition for a wait on what openbox
    // does next.
    template <class F>
    static auto woken(F done) {
        return [done] {
            wake();
            return done();
        };
    }

private:
    static bool managing() { return std::system("wmctrl -m >/dev/null 2>&1") == 0; }

    std::unique_ptr<ChildProcess> openbox_;
    bool ready_ = false;
};

}  // namespace qivra::testing
