#pragma once

#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <memory>

#include "bench/QuickBenchmarkMain.h"

namespace qivra::bench {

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
        std::unique_ptr<QObject> made(component.create());
        auto* window = qobject_cast<QQuickWindow*>(made.get());
        if (!window) {
            state.SkipWithError("the window did not load");
            return;
        }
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
    std::unique_ptr<QObject> made(component.create(&context));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return false;
    }
    benchmark::DoNotOptimize(window->grabWindow());
    return true;
}

}  // namespace qivra::bench
