// The AI canvas's first frame with 1,000 elements of every kind against an
// empty ApplicationWindow of its size (goal: at most 3 times), in one run:
// each alone, then both in alternation, where the figure to judge is the
// median of the rounds' ratios (load that comes and goes falls on both).

#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQuickWindow>
#include <vector>

#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "bench/Timing.h"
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

void BM_EmptyApplicationWindow(benchmark::State& state) {
    bench::emptyApplicationWindowFrames(state, 1100, 700);
}

// The canvas area as the editor shows it.
const QByteArray canvasWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport \"qrc:/Qivra/Editor\"\n"
    "ApplicationWindow { width: 1100; height: 700; visible: true\n"
    "CanvasView { anchors.fill: parent; model: canvasView } }\n";

// The canvas area over a full canvas.
void BM_CanvasViewFirstFrame(benchmark::State& state) {
    FullCanvas full;
    for (auto _ : state)
        if (!bench::drawWindowOnce(state, canvasWindow, "canvasView", &full.model)) return;
}

// Each round draws the empty window, then the canvas, as the two above do;
// the counters are the medians of each side and of the rounds' ratios.
void BM_CanvasViewAgainstEmptyWindow(benchmark::State& state) {
    FullCanvas full;
    const QByteArray empty = bench::emptyApplicationWindowSource(1100, 700);
    std::vector<double> emptyTimes;
    std::vector<double> canvasTimes;
    std::vector<double> ratios;
    for (auto _ : state) {
        bool drawn = true;
        const double emptyTime =
            bench::secondsOf([&] { drawn = bench::drawEmptyApplicationWindow(state, empty); });
        if (!drawn) return;
        const double canvasTime = bench::secondsOf(
            [&] { drawn = bench::drawWindowOnce(state, canvasWindow, "canvasView", &full.model); });
        if (!drawn) return;
        emptyTimes.push_back(emptyTime);
        canvasTimes.push_back(canvasTime);
        ratios.push_back(canvasTime / emptyTime);
    }
    state.counters["emptyMs"] = bench::median(emptyTimes) * 1e3;
    state.counters["canvasMs"] = bench::median(canvasTimes) * 1e3;
    state.counters["canvasVsEmpty"] = bench::median(ratios);
}

BENCHMARK(BM_EmptyApplicationWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasViewFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasViewAgainstEmptyWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runQuickBenchmarks(argc, argv);
}
