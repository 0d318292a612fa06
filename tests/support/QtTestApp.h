#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>

#include "tests/support/QtLoop.h"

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
            waitForEvents();
        }
    }

private:
    int argc_ = 1;
    char name_[8] = "tests";
    char* argv_[2] = {name_, nullptr};
    App app_;
};

}  // namespace qivra::testing
