// The editor's Teach area: its recorded section holding 5,000 events until
// its rows are drawn, against the views' peer (goal: at most 3 times) and a
// ListView of 5,000 labels of the same size (goal: at most 2 times), in one
// run.

#include <benchmark/benchmark.h>

#include "bench/EditorSession.h"
#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "editor/teach-skills/TeachViewModel.h"
#include "tests/editor/TeachRig.h"

namespace qivra::editor {
namespace {

constexpr int eventCount = 5000;

// A recording of 5,000 scrolls a second apart, stopped, and the Teach
// area's model over it.
struct LongRecording {
    LongRecording() {
        rig.recorder.startRecording();
        // The first event is the switch to the application in front.
        for (int i = 1; i < eventCount; ++i) {
            rig.loop.advanceBy(platform::seconds(1));
            rig.scroll();
        }
        rig.settle();
        rig.recorder.stopRecording();
    }

    bench::EditorSession session{DataStore{}};
    TeachRig rig;
    AlertModel alerts;
    TeachViewModel teach{TeachServices{rig.recorder, session.seams.uiObservation}, session.engine,
                         alerts, session.seams.notifications, session.router};
};

void BM_TeachRecordedSectionFirstFrame(benchmark::State& state) {
    LongRecording recording;
    if (recording.teach.eventCount() != eventCount || recording.teach.section() != "recorded") {
        state.SkipWithError("the recording does not hold the events");
        return;
    }
    const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\nimport \"qrc:/Qivra/Editor\"\n"
        "ApplicationWindow { width: 880; height: 620; visible: true\n"
        "  TeachView { anchors.fill: parent; teach: teachArea } }\n";
    bench::againstPeer(
        state, [&] { return bench::drawWindowOnce(state, source, "teachArea", &recording.teach); });
}

void BM_ListViewOfLabels(benchmark::State& state) {
    const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\n"
        "ApplicationWindow { width: 880; height: 620; visible: true\n"
        "  ListView { anchors.fill: parent; model: " +
        QByteArray::number(eventCount) +
        "\n    delegate: Label { required property int index; text: \"Scroll in Alpha \" + index }"
        " } }\n";
    bench::againstPeer(state,
                       [&] { return bench::drawWindowOnce(state, source, "unused", nullptr); });
}

BENCHMARK(BM_ListViewOfLabels)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TeachRecordedSectionFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
