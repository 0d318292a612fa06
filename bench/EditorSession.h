#pragma once

#include <memory>

#include "editor/shell/EditorDataFlows.h"
#include "editor/shell/EditorViewModel.h"
#include "editor/shell/Manual.h"
#include "platform/files/AtomicFile.h"
#include "platform/qt/QtRecorderKeys.h"
#include "platform/sim/SimAppWindows.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/engine/SimulatedEngineSeams.h"

namespace qivra::bench {

// An engine on simulated seams started on `store`, and the editor window's
// view models over it with the editor's stand-in guidance.
struct EditorSession {
    explicit EditorSession(const DataStore& store) {
        const auto folder = root.path() / "data" / "qivra-pro" / "store";
        std::filesystem::create_directories(folder);
        platform::writeFileAtomically(folder / "DataStore.json", store.encodeDocument());
        engine = QVEngine::create(seams.dependencies(keyring, seams.detector));
        seams.loop.runUntilIdle();
        data = std::make_unique<editor::EditorDataFlows>(engine, seams.legacyReader, seams.loop);
    }
    ~EditorSession() { engine->stop(); }

    // Told what the pointer is over when `pointerHelp` is given.
    std::unique_ptr<editor::EditorViewModel> viewModel(PointerHelpCenter* pointerHelp = nullptr) {
        editor::EditorViewModel::Dependencies dependencies{
            engine,
            links,
            seams.notifications,
            seams.loop,
            seams.defaults,
            windows,
            seams.workspace,
            manual,
            router,
            {canvas, observations},
            *data,
            panels,
            recorderKeys,
            KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>()),
            [] {}};
        dependencies.pointerHelp = pointerHelp;
        return std::make_unique<editor::EditorViewModel>(std::move(dependencies));
    }

    testing::TempFolder root;
    testing::SimulatedEngineSeams seams{root.path()};
    platform::SimulatedSecretStore keyring;
    std::shared_ptr<QVEngine> engine;
    EditorDeepLinkCenter links{seams.notifications};
    platform::SimAppWindows windows;
    platform::QtRecorderKeys recorderKeys;
    editor::SettingsWindowRouter router{seams.defaults, windows};
    // The benchmarks open no help: no page is needed.
    editor::Manual manual{seams.workspace, root.path() / "manual.html", [](const std::string&) {}};
    editor::CanvasManager canvas{seams.notifications, seams.loop};
    EditorObservationCenter observations;
    std::unique_ptr<editor::EditorDataFlows> data;
    platform::SimFilePanels panels;
};

}  // namespace qivra::bench
