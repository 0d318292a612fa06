#pragma once

#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"

namespace qivra::testing {

// A text field of our own, shown and holding the keyboard focus on the
// test's X display, that keys typed on the desktop land in.
class FocusedLineEdit {
public:
    FocusedLineEdit() {
        field_.resize(300, 40);
        field_.show();
        field_.activateWindow();
        field_.setFocus();
        // A window manager may pass over an application's own request to be
        // activated (focus-stealing prevention): ask again now and then as a
        // pager would, which it honours.
        auto asked = std::chrono::steady_clock::now();
        QtTestApp<QApplication>::spinUntil([this, &asked] {
            if (field_.isActiveWindow() && field_.hasFocus()) return true;
            if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(250)) {
                const std::string activate =
                    "xdotool windowactivate " + std::to_string(field_.winId()) + " >/dev/null 2>&1";
                (void)std::system(activate.c_str());
                asked = std::chrono::steady_clock::now();
            }
            return false;
        });
    }

    std::string text() const { return field_.text().toStdString(); }
    void clear() { field_.clear(); }

    // Runs Qt's loop until the field holds `expected` or two seconds pass,
    // and answers what it holds then.
    std::string waitFor(const std::string& expected) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (text() != expected && std::chrono::steady_clock::now() < deadline)
            waitForEvents();
        return text();
    }

private:
    QLineEdit field_;
};

}  // namespace qivra::testing
