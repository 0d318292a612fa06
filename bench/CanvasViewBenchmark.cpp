// The AI canvas's first frame with 1,000 elements of every kind against an
// empty ApplicationWindow of its size (goal: at most 3 times), in one run.

#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQuickWindow>

#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "editor/coach-views/CanvasViewModel.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::editor {
namespace {

const int elementCount = std::getenv("N") ? std::atoi(std::getenv("N")) : 1000;

// 1,000 elements, the eight kinds in turn.
void fill(CanvasManager& canvas) {
    for (int i = 0; canvas.count() < elementCount; ++i) {
        const auto n = std::to_string(i);
        switch (i % 8) {
            case 0:
                canvas.addHeading("Heading " + n);
                break;
            case 1:
                canvas.addText("A paragraph the coach wrote, number " + n +
                               ", long enough to wrap onto a second line in a narrow column.");
                break;
            case 2:
                canvas.addCode("const step = " + n + ";\nqivra.run(step);", "javascript");
                break;
            case 3:
                canvas.addStatus("Step " + n + " done", CanvasStatusKind::success);
                break;
            case 4:
                canvas.addImage("", "Figure " + n);
                break;
            case 5:
                canvas.addAction("Run " + n, "run-" + n);
                break;
            case 6:
                canvas.updateProgress("Task " + n, (i % 100) / 100.0);
                break;
            case 7:
                canvas.addDivider();
                break;
        }
    }
}

void BM_EmptyApplicationWindow(benchmark::State& state) {
    bench::emptyApplicationWindowFrames(state, 1100, 700);
}

// The canvas area as the editor shows it, over a full canvas.
void BM_CanvasViewFirstFrame(benchmark::State& state) {
    platform::VirtualTimeLoop loop;
    platform::NotificationCenter notifications;
    CanvasManager canvas(notifications, loop);
    fill(canvas);
    CanvasViewModel model(canvas, false, nullptr);
    const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\nimport \"qrc:/Qivra/Editor\"\n"
        "ApplicationWindow { width: 1100; height: 700; visible: true\n"
        "CanvasView { anchors.fill: parent; model: canvasView } }\n";
    for (auto _ : state)
        if (!bench::drawWindowOnce(state, source, "canvasView", &model)) return;
}

BENCHMARK(BM_EmptyApplicationWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasViewFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runQuickBenchmarks(argc, argv);
}
