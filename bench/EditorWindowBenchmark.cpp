// The editor window on 5,000 shortcuts and 500 contexts: its first frame
// against an empty ApplicationWindow (goal: at most 3 times), and one edit
// of the store until the sidebar and the footer are current against one
// copy of the same store (goal: at most 2 times), in the same run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>

#include "bench/EditorSession.h"
#include "bench/EmptyWindowPeer.h"
#include "bench/QuickBenchmarkMain.h"
#include "editor/shell/EditorViewModel.h"
#include "editor/shell/EditorWindowHost.h"
#include "editor/shell/SymbolImageProvider.h"
#include "models/text/LocalizedContains.h"

namespace qivra::editor {
namespace {

DataStore largeStore() {
    DataStore store;
    for (int i = 0; i < 5000; ++i) {
        store.shortcuts.push_back(
            Shortcut{.id = store.nextShortcut(), .name = "Shortcut " + std::to_string(i)});
        // Every third one limited to the first context.
        if (i % 3 == 0) store.shortcuts.back().contexts.push_back({EntityID(1)});
    }
    for (int i = 0; i < 500; ++i)
        store.contexts.push_back(Context{.id = store.nextContext(),
                                         .name = "Context " + std::to_string(i),
                                         .contextType = static_cast<ContextType>(i % 5)});
    return store;
}

// An engine on simulated seams with the large store, and the editor's
// stand-ins.
struct Session : bench::EditorSession {
    Session() : EditorSession(largeStore()) {}
};

QQmlApplicationEngine& qml() {
    static auto* engine = [] {
        auto* made = new QQmlApplicationEngine;
        made->addImageProvider(SymbolImageProvider::providerId, new SymbolImageProvider);
        return made;
    }();
    return *engine;
}

void BM_EmptyApplicationWindow(benchmark::State& state) {
    for (auto _ : state) {
        const QImage frame = bench::emptyApplicationWindowFrame(qml());
        if (frame.isNull()) {
            state.SkipWithError("the window did not load");
            return;
        }
        benchmark::DoNotOptimize(frame);
    }
}

void BM_EditorWindowFirstFrame(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        EditorWindowHost host(qml(), nullptr, [&] { return session.viewModel(); });
        host.open();
        benchmark::DoNotOptimize(host.window()->grabWindow());
    }
}

void BM_StoreCopy(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        DataStore copy = *session.engine->dataStore;
        benchmark::DoNotOptimize(copy);
    }
}

void BM_StoreEditUntilSidebarAndFooterAreCurrent(benchmark::State& state) {
    Session session;
    const auto window = session.viewModel();
    int edits = 0;
    for (auto _ : state) {
        session.engine->dataStore.edit([&](DataStore& store) {
            store.contexts[0].name = "Edited " + std::to_string(++edits);
        });
        benchmark::DoNotOptimize(window->contextsCountText());
        benchmark::DoNotOptimize(window->shortcutsCountText());
        benchmark::DoNotOptimize(window->footerContextLabel());
    }
}

// The baseline: one pass of the search over the names.
void BM_ContainsPassOverNames(benchmark::State& state) {
    const DataStore store = largeStore();
    for (auto _ : state) {
        int found = 0;
        for (const auto& shortcut : store.shortcuts)
            found += localizedCaseInsensitiveContains(shortcut.name, "ut 4");
        benchmark::DoNotOptimize(found);
    }
}

// What one keystroke in the search field costs the Shortcuts list: the
// search and the sidebar's context, over 5,000 shortcuts.
void BM_ShortcutListFilterPerKeystroke(benchmark::State& state) {
    Session session;
    const auto window = session.viewModel();
    auto& list = *window->shortcutList();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        list.setFilter(longer ? "ut 42" : "ut 4", EntityID(1));
        benchmark::DoNotOptimize(list.count());
    }
}

BENCHMARK(BM_EmptyApplicationWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorWindowFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreEditUntilSidebarAndFooterAreCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContainsPassOverNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortcutListFilterPerKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::editor

int main(int argc, char** argv) {
    return qivra::bench::runQuickBenchmarks(argc, argv);
}
