// An observation change reaching the guide overlay's next frame, against a
// 1440×900 window whose only change is one Rectangle moving: the overlay's
// layout, texts and shapes should cost at most twice that frame.
#include <benchmark/benchmark.h>

#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/guide/window/QuickGuideOverlayWindow.h"
#include "bench/QuickBenchmarkMain.h"

namespace qivra::app {
namespace {

const std::vector<platform::ScreenInfo> screens{{{0, 0, 1440, 900}, {0, 0, 1440, 900}}};

GlobalUIObservation seenAt(double x, const char* title) {
    GlobalUIObservation seen;
    seen.appName = "Text Editor";
    seen.role = "AXButton";
    seen.title = title;
    seen.pointerLocation = {x, 420};
    seen.frame = platform::ScreenRect{x - 40, 405, 90, 30};
    seen.path = {"Untitled", "Tool Bar", title};
    return seen;
}

void BM_ObservationToOverlayFrame(benchmark::State& state) {
    QQmlEngine engine;
    QuickGuideOverlayWindow overlay(engine, [] { return true; });
    const GuideOverlayScene scenes[] = {
        GuideOverlayLayout::layout(screens, true, true, seenAt(400, "Save"), false),
        GuideOverlayLayout::layout(screens, true, true, seenAt(900, "Open"), false)};
    overlay.present(scenes[1]);
    benchmark::DoNotOptimize(overlay.window()->grabWindow());
    int turn = 0;
    for (auto _ : state) {
        overlay.present(scenes[turn++ % 2]);
        benchmark::DoNotOptimize(overlay.window()->grabWindow());
    }
}

void BM_MovedRectangleFrame(benchmark::State& state) {
    QQmlApplicationEngine engine;
    engine.loadData(
        "import QtQuick\n"
        "Window { width: 1440; height: 900; visible: true; color: 'transparent'\n"
        "  Rectangle { objectName: 'moved'; width: 46; height: 46; radius: 23;"
        " color: 'orange' } }\n");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    auto* moved = window ? window->findChild<QQuickItem*>("moved") : nullptr;
    if (!moved) {
        state.SkipWithError("the window did not load");
        return;
    }
    benchmark::DoNotOptimize(window->grabWindow());
    int turn = 0;
    for (auto _ : state) {
        moved->setX(turn++ % 2 ? 400 : 900);
        benchmark::DoNotOptimize(window->grabWindow());
    }
}

BENCHMARK(BM_ObservationToOverlayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovedRectangleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivra::app

int main(int argc, char** argv) {
    return qivra::bench::runQuickBenchmarks(argc, argv);
}
