#pragma once

#include <QQuickItem>
#include <QString>
#include <memory>

#include "tests/editor/QmlWindows.h"

namespace qivra::testing {

// A window of `Host` that a test on the session `Base` opens offscreen:
// virtual time and Qt's loop settle together, and its items (those of its
// sheets and menus too) are found by name.
template <typename Base, typename Host>
class HostedWindowFixture : public Base {
protected:
    // Virtual time and Qt's loop both run until nothing is left to do.
    void settle() {
        this->loop.runUntilIdle();
        QmlWindows::settle();
    }
    QQuickItem* item(const QString& name) {
        return QmlWindows::findItem(host->window()->contentItem(), name);
    }

    QmlWindows qml;
    std::unique_ptr<Host> host;
};

}  // namespace qivra::testing
