#pragma once

#include <QQuickWindow>

#include "editor/shell/EditorWindowHost.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/HostedWindowFixture.h"

namespace qivra::testing {

// The whole editor window, offscreen, on an engine started on a store.
class OpenEditorWindowFixture
    : public HostedWindowFixture<EditorWindowFixture, editor::EditorWindowHost> {
protected:
    QQuickWindow& openWindow(const DataStore& store) {
        startEngine(store);
        host = std::make_unique<editor::EditorWindowHost>(qml.engine(), nullptr,
                                                          [this] { return makeViewModel(); });
        qml.open(*host);
        settle();
        return *host->window();
    }
};

}  // namespace qivra::testing
