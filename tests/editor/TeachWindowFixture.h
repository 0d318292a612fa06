#pragma once

#include "platform/sim/SimGlobalInputSource.h"
#include "tests/editor/OpenEditorWindow.h"
#include "tests/editor/TeachModelServer.h"
#include "tests/support/LoopMonotonicClock.h"

namespace qivra::testing {

// The editor window with its Teach area on the session's simulated desktop;
// the coach's model, a loopback server, proposes `proposal`.
class TeachWindowFixture : public OpenEditorWindowFixture {
protected:
    static constexpr const char* proposal = R"({"name": "Open Mail", "actions": [
        {"pluginType": "ApplicationShortcut", "name": "Open", "data": {"actionType": 1}},
        {"pluginType": "PauseShortcut", "name": "Wait", "data": {"duration": 0.5}},
        {"pluginType": "KeyShortcut", "name": "New", "data": {"keycode": 45}}]})";

    TeachWindowFixture() {
        teach.emplace(editor::TeachServices{recorder, uiObservation});
        modelServer.proposes(proposal);
    }
    ~TeachWindowFixture() override {
        // The views observe the recorder below.
        host.reset();
        view.reset();
    }
    // Records what is in front, then asks the model and waits for its answer.
    void recordAndAnalyze(editor::TeachViewModel& area) {
        area.startRecording();
        area.stopRecording();
        area.analyze();
        ASSERT_TRUE(loop.runUntil([&] { return area.analysisPhase() != "analyzing"; },
                                  platform::seconds(60)));
    }

    LoopMonotonicClock monotonic{loop};
    platform::SimGlobalInputSource input;
    editor::TeachModelServer modelServer;
    editor::TeachRecorder recorder{modelServer.seams(
        input, workspace,
        {accessibility, workspace, SimulatedEngineSeams::windows, pointer, loop, monotonic}, loop,
        monotonic)};
};

}  // namespace qivra::testing
