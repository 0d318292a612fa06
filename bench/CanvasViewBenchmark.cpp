// The AI canvas with 1,000 elements of every kind until its rows are drawn,
// against the views' peer in alternation (goal: at most 3 times; the figure
// to judge is the median of the rounds' ratios, vsPeer).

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

// The canvas full (filled before its view is made) and the view's model.
struct FullCanvas {
    static CanvasManager& filled(CanvasManager& canvas) {
        fill(canvas);
        return canvas;
    }

    platform::VirtualTimeLoop loop;
    platform::NotificationCenter notifications;
    CanvasManager canvas{notifications, loop};
    CanvasViewModel model{filled(canvas), false, nullptr};
};

// The canvas area as the editor shows it.
const QByteArray canvasWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport \"qrc:/Qivra/Editor\"\n"
    "ApplicationWindow { width: 1100; height: 700; visible: true\n"
    "CanvasView { anchors.fill: parent; model: canvasView } }\n";

// The canvas area over a full canvas.
void BM_CanvasViewFirstFrame(benchmark::State& state) {
    FullCanvas full;
    bench::againstPeer(state, [&] {
        return bench::drawWindowOnce(state, canvasWindow, "canvasView", &full.model);
    });
}

BENCHMARK(BM_CanvasViewFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
