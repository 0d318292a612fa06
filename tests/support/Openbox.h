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

private:
    static bool managing() { return std::system("wmctrl -m >/dev/null 2>&1") == 0; }

    std::unique_ptr<ChildProcess> openbox_;
    bool ready_ = false;
};

}  // namespace qivra::testing
