#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQuickStyle>

#include "editor/shell/SymbolIcons.h"

namespace qivra::bench {

// Runs the program's benchmarks of QML windows: offscreen, in the editor's
// style and with its symbol icons.
inline int runQuickBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QGuiApplication app(argc, argv);
    editor::SymbolIcons::installTheme();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qivra::bench
