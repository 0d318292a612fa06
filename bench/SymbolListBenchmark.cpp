// A 500-row list whose rows show symbol icons (served tinted by the
// editor's image provider, cache cold) until it is drawn, against the same
// list with a plain square in place of each icon, in the same run. Goal: at
// most 1.5 times the plain list. Each is made in a fresh engine, as the
// views' peer is, which stands beside them.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "platform/qt/SymbolImageProvider.h"

namespace qivra::editor {
namespace {

QByteArray listSource(bool icons) {
    QByteArray names;
    for (const auto& [symbol, icon] : platform::SymbolIcons::table())
        names += "\"" + QByteArray(symbol.data(), static_cast<qsizetype>(symbol.size())) + "\",";
    return "import QtQuick\nimport QtQuick.Controls\n"
           "ApplicationWindow { width: 600; height: 700; visible: true\n"
           "  readonly property var names: [" +
           names +
           "]\n"
           "  Flickable { anchors.fill: parent; contentHeight: rows.height\n"
           "    Column { id: rows; width: parent.width\n"
           "      Repeater { model: 500\n"
           "        Row { spacing: 6; height: 24\n" +
           (icons
                ? QByteArray("          Image { width: 18; height: 18; sourceSize: Qt.size(18, 18);"
                             " source: 'image://symbol/' + names[index % names.length] +"
                             " '?color=' + (index % 2 ? '%23202020' : '%233584e4') }\n")
                : QByteArray("          Rectangle { width: 18; height: 18;"
                             " color: index % 2 ? '#202020' : '#3584e4' }\n")) +
           "          Label { text: 'Row ' + index }\n"
           "        } } } } }\n";
}

void firstFrame(benchmark::State& state, bool icons) {
    const QByteArray source = listSource(icons);
    for (auto _ : state) {
        QQmlApplicationEngine engine;
        engine.addImageProvider(platform::SymbolImageProvider::providerId,
                                new platform::SymbolImageProvider);
        engine.loadData(source);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        if (!window) {
            state.SkipWithError("the list did not load");
            return;
        }
        if (!bench::drawUntilContentShows(state, *window, engine)) return;
    }
}

void BM_ListWithoutIcons(benchmark::State& state) {
    firstFrame(state, false);
}
void BM_ListWithSymbolIcons(benchmark::State& state) {
    firstFrame(state, true);
}
BENCHMARK(BM_ListWithoutIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWithSymbolIcons)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
