#pragma once

#include <QCoreApplication>
#include <QEvent>

#include "editor/shell/Manual.h"
#include "tests/engine/EngineSession.h"
#include "tests/support/TestTree.h"

namespace qivra::testing {

// An engine session for Qt view models. Models and windows a test closes go
// to deleteLater, and may hold the engine until they are deleted: they are
// deleted here, once the test's own members are gone and before the
// engine's seams are, so none outlives the test into the next one.
class QtEngineSession : public EngineSession {
protected:
    // The manual the build made; the addresses help showed in the product's
    // own window (the simulated workspace opens every address by default).
    std::vector<std::string> manualWindow;
    editor::Manual manual{workspace, qivra::testing::inBuildTree(QIVRA_MANUAL_PAGE),
                          [this](const std::string& address) { manualWindow.push_back(address); }};

    ~QtEngineSession() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace qivra::testing
