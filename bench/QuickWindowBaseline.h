#pragma once

#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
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
// same size, made and drawn once per iteration.
inline void emptyApplicationWindowFrames(benchmark::State& state, int width, int height) {
    const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: " +
        QByteArray::number(width) + "; height: " + QByteArray::number(height) +
        "; visible: true }\n";
    for (auto _ : state) {
        QQmlComponent component(&editorQml());
        component.setData(source, QUrl());
        const auto window = makeWindow(state, component);
        if (!window) return;
        benchmark::DoNotOptimize(window->grabWindow());
    }
}

// One frame of the window `source` describes, made with `object` as the
// context property `name` and drawn; false, with the run skipped, when the
// window does not load.
inline bool drawWindowOnce(benchmark::State& state, const QByteArray& source, const char* name,
                           QObject* object) {
    QQmlContext context(editorQml().rootContext());
    context.setContextProperty(QString::fromUtf8(name), object);
    QQmlComponent component(&editorQml());
    component.setData(source, QUrl());
    const auto window = makeWindow(state, component, {}, &context);
    if (!window) return false;
    benchmark::DoNotOptimize(window->grabWindow());
    return true;
}

}  // namespace qivra::bench
