#pragma once

#include <benchmark/benchmark.h>

#include <QQmlComponent>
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

}  // namespace qivra::bench
