#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <chrono>
#include <memory>

#include "bench/QuickBenchmarkMain.h"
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

// The peer of a window's first frame: an empty ApplicationWindow of the
// same size.
inline QByteArray emptyApplicationWindowSource(int width, int height) {
    return "import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: " +
           QByteArray::number(width) + "; height: " + QByteArray::number(height) +
           "; visible: true }\n";
}

// The peer `source` describes, made and drawn once; false, with the run
// skipped, when it does not load.
inline bool drawEmptyApplicationWindow(benchmark::State& state, const QByteArray& source) {
    QQmlComponent component(&editorQml());
    component.setData(source, QUrl());
    const auto window = makeWindow(state, component);
    if (!window) return false;
    benchmark::DoNotOptimize(window->grabWindow());
    return true;
}

// The peer, made and drawn once per iteration.
inline void emptyApplicationWindowFrames(benchmark::State& state, int width, int height) {
    const QByteArray source = emptyApplicationWindowSource(width, height);
    for (auto _ : state)
        if (!drawEmptyApplicationWindow(state, source)) return;
}

// Runs Qt's loop until the parts the editor's windows stage after their
// first frame are made; false, with the run skipped, when that takes 10 s.
inline bool waitForStagedParts(benchmark::State& state) {
    auto* incubation = editorQml().incubationController();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (incubation && incubation->incubatingObjectCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            state.SkipWithError("the staged parts were not made");
            return false;
        }
        QCoreApplication::processEvents();
    }
    return true;
}

// Which frames of a window a benchmark draws: the first alone, or also the
// one after its staged parts are made.
enum class Frames { first, untilComplete };

// The frames `frames` names of `window`; false, with the run skipped, when
// the staged parts are not made.
inline bool drawFrames(benchmark::State& state, QQuickWindow& window, Frames frames) {
    benchmark::DoNotOptimize(window.grabWindow());
    if (frames == Frames::first) return true;
    if (!waitForStagedParts(state)) return false;
    benchmark::DoNotOptimize(window.grabWindow());
    return true;
}

// The window `source` describes, made with `object` as the context
// property `name` and drawn (`frames`); false, with the run skipped, when
// the window does not load.
inline bool drawWindowOnce(benchmark::State& state, const QByteArray& source, const char* name,
                           QObject* object, Frames frames = Frames::first) {
    QQmlContext context(editorQml().rootContext());
    context.setContextProperty(QString::fromUtf8(name), object);
    QQmlComponent component(&editorQml());
    component.setData(source, QUrl());
    const auto window = makeWindow(state, component, {}, &context);
    return window && drawFrames(state, *window, frames);
}

}  // namespace qivra::bench
