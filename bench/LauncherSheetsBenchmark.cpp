// The launcher and context sheets on large stores, each against its
// baseline in the same run:
// - "Add" in the date sheet on 5,000 shortcuts and 5,000 launchers, until
//   the shortcut's detail lists the new launcher, against one copy of every
//   record of that store plus linkLauncher (goal: at most 3 times);
// - a keystroke in the context sheet's name on 500 contexts, until the
//   sheet's header and the sidebar show it, against one copy of every
//   record of that store (goal: at most 3 times).
// Copies of a store share their records (see RecordCopy).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "bench/EditorSession.h"
#include "bench/QuickBenchmarkMain.h"
#include "bench/RecordCopy.h"

namespace qivra::editor {
namespace {

// 5,000 shortcuts, each with a hotkey launcher.
DataStore launcherStore() {
    DataStore store;
    for (int i = 0; i < 5000; ++i) {
        const EntityID id = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = id, .name = "Shortcut " + std::to_string(i)});
        store.linkLauncher(
            {store.nextLauncher(), HotkeyTrigger{.keycode = i % 50, .modifiers = 0x100000}}, id);
    }
    return store;
}

// 500 contexts, 100 of each type.
DataStore contextStore() {
    DataStore store;
    for (int i = 0; i < 500; ++i)
        store.contexts.push_back(Context{.id = store.nextContext(),
                                         .name = "Context " + std::to_string(i),
                                         .contextType = static_cast<ContextType>(i % 5)});
    return store;
}

void BM_StoreCopyAndLinkLauncher(benchmark::State& state) {
    bench::EditorSession session(launcherStore());
    for (auto _ : state) {
        bench::RecordCopy records(*session.engine->dataStore);
        DataStore copy = *session.engine->dataStore;
        copy.linkLauncher({copy.nextLauncher(), DateTrigger{}}, EntityID(1));
        benchmark::DoNotOptimize(records);
        benchmark::DoNotOptimize(copy);
    }
}

void BM_DateSheetAddUntilTheDetailListsIt(benchmark::State& state) {
    const DataStore store = launcherStore();
    bench::EditorSession session(store);
    const auto window = session.viewModel();
    window->shortcutList()->select(1);
    auto& detail = *window->shortcutDetail();
    for (auto _ : state) {
        detail.addLauncher(1);
        detail.dateSheetModel()->add();
        benchmark::DoNotOptimize(detail.launchers());
        state.PauseTiming();
        // Closed sheets go on the next turn of Qt's loop; each Add starts
        // from the same store, the shortcut with its one launcher.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session.engine->dataStore.set(store);
        state.ResumeTiming();
    }
}

void BM_ContextStoreCopy(benchmark::State& state) {
    bench::EditorSession session(contextStore());
    for (auto _ : state) {
        bench::RecordCopy copy(*session.engine->dataStore);
        benchmark::DoNotOptimize(copy);
    }
}

void BM_ContextNameKeystrokeUntilHeaderAndSidebarShowIt(benchmark::State& state) {
    bench::EditorSession session(contextStore());
    const auto window = session.viewModel();
    window->editContext("context:250");
    auto& sheet = *window->contextSheetModel();
    auto& rows = *static_cast<SidebarListModel*>(window->sidebarRows());
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        sheet.setName(longer ? "Context 2500" : "Context 250");
        benchmark::DoNotOptimize(sheet.header());
        for (int row = 0; row < rows.rowCount(); ++row)
            benchmark::DoNotOptimize(rows.data(rows.index(row), SidebarListModel::TitleRole));
    }
}

BENCHMARK(BM_StoreCopyAndLinkLauncher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DateSheetAddUntilTheDetailListsIt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContextStoreCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContextNameKeystrokeUntilHeaderAndSidebarShowIt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runQuickBenchmarks(argc, argv);
}
