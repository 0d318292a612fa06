#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/engine/SimulatedEngineSeams.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// An engine on simulated seams, started on a given store, with an editor
// (pid 10) in front of this product (pid 4242, the tap's own).
class EngineSession : public ::testing::Test,
                      protected EngineSeamsRoot,
                      protected SimulatedEngineSeams {
protected:
    static constexpr std::int32_t editorPid = 10;

    EngineSession() : SimulatedEngineSeams(root.path()) {
        workspace.launch({"org.example.Editor", "Editor", std::nullopt, editorPid,
                          platform::ActivationPolicy::Regular, false});
        workspace.launch({"qivra-pro", "Qivra Pro", std::nullopt, eventTap.ownProcessId(),
                          platform::ActivationPolicy::Regular, false});
        workspace.bringToFront(editorPid);
    }

    // Runs still typing on workers use the seams: let them end first.
    ~EngineSession() override {
        if (!engine) return;
        engine->stop();
        loop.runUntil([this] { return engine->executor().liveRuns() == 0; },
                      std::chrono::minutes(1));
    }

    // Writes the store, creates the engine and lets it start.
    std::shared_ptr<QVEngine> startEngine(const DataStore& store) {
        const auto folder = root / "data" / "qivra-pro" / "store";
        std::filesystem::create_directories(folder);
        platform::writeFileAtomically(folder / "DataStore.json", store.encodeDocument());
        engine = QVEngine::create(dependencies(keyring, detector));
        loop.runUntilIdle();
        return engine;
    }
    std::string debugText() const {
        return platform::readWholeFile(root / "logs" / "qivra_debug.log").value_or("");
    }
    // The debug log's messages, without their time stamps.
    std::vector<std::string> debugLines() const {
        std::vector<std::string> lines;
        std::istringstream text(debugText());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line.substr(line.find("] ") + 2));
        return lines;
    }
    // The activity entries, oldest first, as "name: message" ("!" marks errors).
    static std::vector<std::string> entries(QVEngine& engine) {
        std::vector<std::string> lines;
        for (const auto& entry : engine.executionLog().value())
            lines.insert(lines.begin(),
                         entry.shortcutName + ": " + (entry.isError ? "!" : "") + entry.message);
        return lines;
    }

    std::shared_ptr<QVEngine> engine;
};

}  // namespace qivra::testing
