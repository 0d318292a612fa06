#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/QuickBenchmarkMain.h"
#include "bench/Timing.h"
#include "editor/shell/QuickWindowMaking.h"

namespace qivra::bench {

// The window `component` makes, as the program makes its windows (so its
// staged parts wait for the frames after the first), with `properties` set;
// null, with the run skipped, when it makes none.
inline std::unique_ptr<QQuickWindow> makeWindow(benchmark::State& state, QQmlComponent& component,
                                                const QVariantMap& properties = {},
                                                QQmlContext* context = nullptr) {
    try {
        return std::unique_ptr<QQuickWindow>(
            editor::makeQuickWindow(component, properties, context, "the window"));
    } catch (const std::runtime_error& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

// Turns Qt's loop until `window` has put out its own first frame and
// `engine` makes nothing more for it (the parts it stages after that frame,
// also those its first frame's handlers ask for on a later turn: so two
// quiet turns in a row), then draws it: the frame that shows its content.
// False, with the run skipped, when that takes 10 s.
inline bool drawUntilContentShows(benchmark::State& state, QQuickWindow& window,
                                  QQmlEngine& engine = editorQml()) {
    bool swapped = false;
    // Queued from a render thread: read on this one.
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                                             [&swapped] { swapped = true; });
    const auto making = [&engine] {
        const QQmlIncubationController* incubation = engine.incubationController();
        return incubation && incubation->incubatingObjectCount() > 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int quietTurns = 0; quietTurns < 2;) {
        if (std::chrono::steady_clock::now() > deadline) {
            QObject::disconnect(connection);
            state.SkipWithError("the window's content was not drawn");
            return false;
        }
        QCoreApplication::processEvents();
        quietTurns = swapped && !making() ? quietTurns + 1 : 0;
    }
    QObject::disconnect(connection);
    benchmark::DoNotOptimize(window.grabWindow());
    return true;
}

// Runs `draw` (true once drawn, false with the run skipped) and deletes
// what it left to be deleted on a later turn of Qt's loop (its window's
// objects), so that the next round, peer or view, does not pay for it.
template <class Draw>
bool drawAndDrop(Draw&& draw) {
    const bool drawn = draw();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return drawn;
}

// The peer of every view: a fresh QML engine loading an empty
// ApplicationWindow of the editor window's size, drawn as
// drawUntilContentShows draws a view (its first frame out, then drawn);
// false, with the run skipped, when it does not load.
inline bool drawPeer(benchmark::State& state) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\n"
        "ApplicationWindow { width: 1100; height: 700; visible: true }\n",
        QUrl());
    const auto window = makeWindow(state, component);
    return window && drawUntilContentShows(state, *window, engine);
}

// Each round draws the peer, then the view (`drawView`: true once the
// view's content is drawn, false with the run skipped). The benchmark's
// time is the view's alone (register it with UseManualTime); the counters
// are the medians of the peer's time and of the rounds' ratios, so that
// load that comes and goes falls on both.
template <class DrawView>
void againstPeer(benchmark::State& state, DrawView&& drawView) {
    std::vector<double> peerTimes;
    std::vector<double> ratios;
    for (auto _ : state) {
        bool drawn = true;
        const double peerTime =
            secondsOf([&] { drawn = drawAndDrop([&] { return drawPeer(state); }); });
        if (!drawn) return;
        const double viewTime = secondsOf([&] { drawn = drawAndDrop(drawView); });
        if (!drawn) return;
        state.SetIterationTime(viewTime);
        peerTimes.push_back(peerTime);
        ratios.push_back(viewTime / peerTime);
    }
    state.counters["peerMs"] = median(peerTimes) * 1e3;
    state.counters["vsPeer"] = median(ratios);
}

// The window `source` describes, made with `object` as the context
// property `name`, until its content is drawn; false, with the run skipped,
// when the window does not load.
inline bool drawWindowOnce(benchmark::State& state, const QByteArray& source, const char* name,
                           QObject* object) {
    QQmlContext context(editorQml().rootContext());
    context.setContextProperty(QString::fromUtf8(name), object);
    QQmlComponent component(&editorQml());
    component.setData(source, QUrl());
    const auto window = makeWindow(state, component, {}, &context);
    return window && drawUntilContentShows(state, *window);
}

// Runs the program's view benchmarks with the peer beside them, as
// BM_EmptyApplicationWindow. glibc keeps a window's frame buffers (3 MB
// each) in the heap or gives them back to the kernel depending on what the
// program allocated before, and each page taken again faults: the same
// peer drew in 1 ms in one program and in 100 ms in another. Fixed
// thresholds make every program's heap keep them alike.
inline int runViewBenchmarks(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::RegisterBenchmark("BM_EmptyApplicationWindow", [](benchmark::State& state) {
        for (auto _ : state)
            if (!drawAndDrop([&] { return drawPeer(state); })) return;
    })->Unit(benchmark::kMillisecond);
    return runQuickBenchmarks(argc, argv);
}

}  // namespace qivra::bench
