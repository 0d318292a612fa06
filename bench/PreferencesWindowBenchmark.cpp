// The Preferences window on each primary tab until its pane's controls are
// drawn (the pane is made between frames after the first) against the
// views' peer (goal: at most 3 times), and one switch until the store and
// the General pane are current against one copy of the same Preferences
// record (goal: at most 2 times), in the same run.

#include <benchmark/benchmark.h>

#include "bench/EditorSession.h"
#include "bench/QuickBenchmarkMain.h"
#include "bench/QuickWindowBaseline.h"
#include "editor/preferences/PreferencesViewModel.h"
#include "editor/preferences/PreferencesWindowHost.h"
#include "platform/sim/SimLoginItems.h"

namespace qivra::editor {
namespace {

struct Session : bench::EditorSession {
    Session() : EditorSession(DataStore{}) {}
    std::unique_ptr<PreferencesViewModel> preferences() {
        return std::make_unique<PreferencesViewModel>(PreferencesViewModel::Dependencies{
            engine, seams.defaults, seams.loop, seams.workspace, manual, loginItems});
    }
    platform::SimLoginItems loginItems;
};

// The routes of the six primary tabs: General, Palettes, Speech,
// Permissions, AI Coach, About.
void primaryTabRoutes(benchmark::internal::Benchmark* benchmark) {
    for (const int route : {0, 4, 6, 11, 7, 10})
        benchmark->Arg(route);
}

// The window on the tab until its pane shows.
void BM_PreferencesPaneShown(benchmark::State& state) {
    Session session;
    session.seams.defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, state.range(0));
    bench::againstPeer(state, [&] {
        PreferencesWindowHost host(bench::editorQml(), nullptr,
                                   [&] { return session.preferences(); });
        host.open();
        if (!bench::drawUntilContentShows(state, *host.window())) return false;
        if (!host.window()->findChild<QObject*>("prefsPane")) {
            state.SkipWithError("the pane was not made");
            return false;
        }
        return true;
    });
}

void BM_PreferencesRecordCopy(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        Preferences copy = *session.engine->dataStore->preferences;
        benchmark::DoNotOptimize(copy);
    }
}

void BM_SwitchUntilStoreAndGeneralPaneAreCurrent(benchmark::State& state) {
    Session session;
    const auto window = session.preferences();
    // The field's name as QML hands it over: a string that exists already.
    const QString field = QStringLiteral("dontAnimateWindow");
    bool on = false;
    for (auto _ : state) {
        on = !on;
        window->general()->setFlag(field, on);
        benchmark::DoNotOptimize(session.engine->dataStore->preferences->dontAnimateWindow);
        benchmark::DoNotOptimize(window->general()->values());
    }
}

BENCHMARK(BM_PreferencesPaneShown)
    ->Apply(primaryTabRoutes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PreferencesRecordCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchUntilStoreAndGeneralPaneAreCurrent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runViewBenchmarks(argc, argv);
}
