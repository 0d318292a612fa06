#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "editor/shell/EditorWindowHost.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/QmlWindows.h"

namespace qivra::testing {

// The whole editor window, offscreen, on an engine started on a store.
class OpenEditorWindowFixture : public EditorWindowFixture {
protected:
    QQuickWindow& openWindow(const DataStore& store) {
        startEngine(store);
        host = std::make_unique<editor::EditorWindowHost>(qml.engine(), nullptr,
                                                          [this] { return makeViewModel(); });
        qml.open(*host);
        settle();
        return *host->window();
    }
    // Virtual time and Qt's loop both run until nothing is left to do.
    void settle() {
        loop.runUntilIdle();
        QmlWindows::settle();
    }
    // Items of sheets and menus too: they live in the window's overlay.
    QQuickItem* item(const QString& name) {
        return QmlWindows::findItem(host->window()->contentItem(), name);
    }

    QmlWindows qml;
    std::unique_ptr<editor::EditorWindowHost> host;
};

}  // namespace qivra::testing
