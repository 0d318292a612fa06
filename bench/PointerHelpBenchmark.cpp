// The pointer crossing 100 marked views, each crossing a leave and an
// enter: through the views' markers (Qt Quick's hover delivery and the
// marker's report), the editor window's model, the pointer-help centre and
// the resident card's model; the window's and card's models alone from the
// markers' reports; and the same pointer-help centre calls alone, the
// baseline (goal: the models at most 2 times the centre), in the same run.

#include <benchmark/benchmark.h>

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>

#include "bench/EditorSession.h"
#include "bench/QuickBenchmarkMain.h"
#include "editor/shell/HelpTargets.h"

namespace qivra::editor {
namespace {

constexpr int views = 100;
constexpr int rowHeight = 6;

// Targets the window knows, in turn.
const std::vector<HelpTarget>& targets() {
    static const std::vector<HelpTarget> all{
        workspaceHelpTarget(MainTab::shortcuts), saveAndActivateHelpTarget(),
        hotkeyRecorderHelpTarget(), launchersSectionHelpTarget(), addLauncherHelpTarget()};
    return all;
}
const HelpTarget& targetOf(int view) {
    return targets()[view % targets().size()];
}

// The editor window's model told by a pointer-help centre, with the
// resident card's model on screen.
struct MarkedWindow {
    bench::EditorSession session{DataStore{}};
    PointerHelpCenter pointerHelp;
    std::unique_ptr<EditorViewModel> window = session.viewModel(&pointerHelp);
    MarkedWindow() { window->residentPanel()->appear(); }
    ~MarkedWindow() { window->residentPanel()->disappear(); }
    bool crossedAll() const {
        return pointerHelp.currentTarget() &&
               pointerHelp.currentTarget()->identifier == targetOf(views - 1).identifier;
    }
};

void BM_PointerCrossesMarkedViews(benchmark::State& state) {
    MarkedWindow marked;
    QQmlContext context(bench::editorQml().rootContext());
    context.setContextProperty("pointerHelpEditor", marked.window.get());
    QStringList identifiers;
    for (int i = 0; i < views; ++i)
        identifiers.append(QString::fromStdString(targetOf(i).identifier));
    context.setContextProperty("identifiers", identifiers);
    QQmlComponent component(&bench::editorQml());
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nimport \"qrc:/Qivra/Editor\"\n"
        "ApplicationWindow { width: 200; height: 640; visible: true\n"
        "  Column { Repeater { model: identifiers\n"
        "    Rectangle { required property string modelData\n"
        "      width: 200; height: 6\n"
        "      PointerHelp { identifier: parent.modelData } } } } }\n",
        QUrl());
    std::unique_ptr<QObject> made(component.create(&context));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window) return state.SkipWithError(component.errorString().toStdString().c_str());
    benchmark::DoNotOptimize(window->grabWindow());
    const auto moveTo = [&](int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(100, y), QPointF(100, y),
                         window->mapToGlobal(QPointF(100, y)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    };
    for (auto _ : state) {
        for (int i = 0; i < views; ++i)
            moveTo(i * rowHeight + rowHeight / 2);
        state.PauseTiming();
        moveTo(views * rowHeight + 20);
        state.ResumeTiming();
        if (!marked.pointerHelp.lastTarget() ||
            marked.pointerHelp.lastTarget()->identifier != targetOf(views - 1).identifier)
            return state.SkipWithError("the crossing did not reach the centre");
    }
}

void BM_WindowAndCardHearTheCrossing(benchmark::State& state) {
    MarkedWindow marked;
    QStringList identifiers;
    for (int i = 0; i < views; ++i)
        identifiers.append(QString::fromStdString(targetOf(i).identifier));
    for (auto _ : state) {
        for (int i = 0; i < views; ++i) {
            marked.window->pointerHelpHovered(identifiers[i], true);
            if (i > 0) marked.window->pointerHelpHovered(identifiers[i - 1], false);
        }
        if (!marked.crossedAll())
            return state.SkipWithError("the crossing did not reach the centre");
        marked.window->pointerHelpHovered(identifiers[views - 1], false);
    }
}

void BM_PointerHelpCenterCallsAlone(benchmark::State& state) {
    PointerHelpCenter pointerHelp;
    const auto now = std::chrono::system_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < views; ++i) {
            pointerHelp.update(targetOf(i), now);
            if (i > 0) pointerHelp.clear(targetOf(i - 1).identifier, now);
        }
        benchmark::DoNotOptimize(pointerHelp.currentTarget());
        pointerHelp.clear(targetOf(views - 1).identifier, now);
    }
}

BENCHMARK(BM_PointerCrossesMarkedViews)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowAndCardHearTheCrossing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerHelpCenterCallsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runQuickBenchmarks(argc, argv);
}
