#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/QtLoop.h"

namespace qivra::testing {

// The application processApplication made, and the arguments it keeps;
// left to the end of the process.
struct MadeApplication {
    int argc = 1;
    char name[6] = "tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication* application = nullptr;

    static MadeApplication& ofProcess() {
        static MadeApplication& made = *new MadeApplication;
        return made;
    }
};

// The process's one Qt application (QCoreApplication, QGuiApplication or
// QApplication), made as an App on first use. Tests of one program may run
// in one process, and Qt keeps pointers to what it frees with a GUI
// application (the thread's unified timer keeps the QML animation timer
// freed with it): a second application after the first was destroyed
// crashes once an animation runs, and destroying the last one after the
// static objects it uses have gone crashes too. So a GUI application is
// never destroyed: a test asking for less takes it, and one asking for
// more (a QApplication where a QGuiApplication was made) fails. A plain
// QCoreApplication, which frees no such thing, gives way to a test that
// needs more.
template <class App>
App& processApplication() {
    MadeApplication& made = MadeApplication::ofProcess();
    QCoreApplication* current = QCoreApplication::instance();
    if (auto* app = qobject_cast<App*>(current)) return *app;
    if (current && (current != made.application || current->inherits("QGuiApplication")))
        throw std::logic_error(std::string("this process has a Qt application that is no ") +
                               App::staticMetaObject.className() +
                               ": run this test in a process of its own");
    delete made.application;
    auto* app = new App(made.argc, made.argv);
    made.application = app;
    return *app;
}

// A test's Qt application: the process's one (see processApplication).
template <class App>
class QtTestApp {
public:
    QtTestApp() { processApplication<App>(); }

    // Runs Qt's loop until `done` holds, failing the test after 30 real
    // seconds (a loaded machine is slow; a pass returns at once).
    static void spinUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
            waitForEvents();
        }
    }
};

}  // namespace qivra::testing
