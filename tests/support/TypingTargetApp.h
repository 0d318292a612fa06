#pragma once

// What the test applications that stand in for a program a user types into
// share: when their text was first typed, and their start once the window
// manager has given them the keyboard focus.
#include <QTimer>
#include <QWidget>
#include <functional>

#include "tests/support/MonotonicNanoseconds.h"

namespace qivra::testing {

// Calls `ready` once `widget` holds the keyboard focus in the active window,
// asking for the activation until then: focus comes from the window manager,
// so it is polled briefly.
inline void whenFocused(QWidget& widget, std::function<void()> ready) {
    auto* poll = new QTimer(&widget);
    QObject::connect(poll, &QTimer::timeout, &widget, [&widget, poll, ready = std::move(ready)] {
        if (!widget.hasFocus() || !widget.isActiveWindow()) {
            widget.activateWindow();
            return;
        }
        poll->stop();
        ready();
    });
    poll->start(10);
}

}  // namespace qivra::testing
