#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <chrono>
#include <memory>
#include "tests/support/QtLoop.h"

namespace qivra::testing {

// The pointer as a person moves it, on a connection of its own. Xlib stays
// in XTestPointer.cpp: its macros break the Qt headers a test includes.
class XTestPointer {
public:
    XTestPointer();
    ~XTestPointer();
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;
    void move(QPoint screen);
    void click(QPoint screen);
    // Runs Qt's loop meanwhile, so windows of this process keep answering.
    static void wait(int milliseconds) { runQtLoopFor(std::chrono::milliseconds(milliseconds)); }

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace qivra::testing
