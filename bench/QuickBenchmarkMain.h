#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include "platform/qt/SymbolIcons.h"
#include "platform/qt/SymbolImageProvider.h"

namespace qivra::bench {

// The program's one QML engine for the editor's windows, with the symbol
// icons; made on first use and kept for the run.
inline QQmlApplicationEngine& editorQml() {
    static auto* engine = [] {
        auto* made = new QQmlApplicationEngine;
        made->addImageProvider(platform::SymbolImageProvider::providerId,
                               new platform::SymbolImageProvider);
        return made;
    }();
    return *engine;
}

// Runs the program's benchmarks of QML windows: offscreen, in the editor's
// style and with its symbol icons.
inline int runQuickBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QGuiApplication app(argc, argv);
    platform::SymbolIcons::installTheme();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qivra::bench
